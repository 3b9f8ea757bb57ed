/*
 * Writes the text of the base as an HTML page: each item is written as its spelling, the group's
 * occurrences in bold in the group's colour, an item of the key range together with the item after
 * it as a highlighted "<key=next>", and items past Limd() as line breaks. NomPageTemporaire gives
 * an already created, unused file name for such a page in the temporary folder. The page grows in
 * a string that is flushed to the file each time it nears 1 MiB, so a long text is never held
 * whole.
 */
#include "report/PageEddy.h"

#include "base/charg1.h"
#include "groups/Tgen.h"
#include "report/Temporaires.h"
#include "report/TextesRapport.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <unistd.h>

namespace morvix {

namespace {

struct FermeFichier {
    void operator()(std::FILE *f) const { std::fclose(f); }
};

// The colour keeps red in its low byte, then green, then blue, as the shifts read it: 0x0000FF
// gives "#ff0000". Eight bytes hold '#', six hex digits and the terminating zero.
std::string couleurHtml(uint32_t c) {
    char texte[8];
    std::snprintf(texte, sizeof texte, "#%02x%02x%02x", c & 0xFFu, (c >> 8) & 0xFFu,
                  (c >> 16) & 0xFFu);
    return texte;
}

} // namespace

std::string NomPageTemporaire() {
    std::string modele = DossierTemporaire() + "/" + PrefixeTemporaire("qzth") + "XXXXXX";
    // mkstemp creates the file under a unique name, so no other process can take that name before
    // the page is written; only the name is kept, and an empty string means failure.
    const int fd = mkstemp(modele.data());
    if (fd < 0) {
        return {};
    }
    close(fd);
    return modele;
}

bool EcritPageEddy(const std::string &chemin, const charg1 &base, const Tgen *groupe) {
    std::unique_ptr<std::FILE, FermeFichier> f(std::fopen(chemin.c_str(), "wb"));
    if (!f) {
        return false;
    }
    std::string page;
    // The same 1 MiB as the flush threshold below, so the string is normally never reallocated.
    page.reserve(1 << 20);
    page += "<html><head><title>" + TexteRapport("Texte") + "</title>";
    page += "<style type=\"text/css\">\n";
    page += ".tgenstyle {font-weight: bold;\ncolor: ";
    page += groupe != nullptr ? couleurHtml(groupe->Couleur) : std::string("#ff0000");
    page += ";}\n";
    page += ".partie {background-color: #ffff00;\nfont-weight: bold;\ncolor: #0000ff;}\n";
    page += "</style></head><body>\n";

    // Codes below limiteFormes are forms; codes from limiteFormes up to limiteCles form the key
    // range.
    const int32_t limiteFormes = base.Nbform() + base.Nbartponct();
    const int32_t limiteCles = limiteFormes + base.Nbcle();
    const int32_t n = base.Nbitem();
    // The group's occurrences are ascending: one cursor replaces a membership test.
    const int32_t *occ = groupe != nullptr && !groupe->Occ.empty() ? groupe->Occ.data() : nullptr;
    const int32_t *finOcc = occ != nullptr ? occ + groupe->Occ.size() : nullptr;
    bool ok = true;
    // The loop stops at the first failed write.
    for (int32_t p = 0; p < n && ok; ++p) {
        const int32_t code = base.Tnum(p);
        if (code >= 0 && code < limiteFormes) {
            // Each occurrence is passed at most once over the whole loop, so marking costs one
            // pass over the items and one over the occurrences.
            while (occ != finOcc && *occ < p) {
                ++occ;
            }
            if (occ != finOcc && *occ == p) {
                page += "<span class=\"tgenstyle\"> ";
                page += base.RetourneGraphie(code, false);
                page += "</span>";
            } else {
                page += ' ';
                page += base.RetourneGraphie(code, false);
            }
        } else if (code >= limiteFormes && code < limiteCles) {
            page += "<span class=\"partie\">&lt;";
            page += base.RetourneGraphie(code, false);
            page += '=';
            // A key as the last item has no value to show; the ++p below skips the value so that
            // it is not written a second time.
            if (p + 1 < n) {
                page += base.RetourneGraphie(base.Tnum(p + 1), false);
            }
            page += "&gt;</span>";
            ++p;
        } else if (code > base.Limd()) {
            page += "<br />\n";
        }
        // Flushing 4096 bytes short of 1 MiB leaves room for the next item without growing past
        // the reserved size.
        if (page.size() > (1u << 20) - 4096) {
            ok = std::fwrite(page.data(), 1, page.size(), f.get()) == page.size();
            page.clear();
        }
    }
    page += "</body></html>\n";
    ok = ok && std::fwrite(page.data(), 1, page.size(), f.get()) == page.size();
    // Buffered data may only fail to reach the file at close, so the result of fclose counts too.
    ok = std::fclose(f.release()) == 0 && ok;
    return ok;
}

} // namespace morvix
