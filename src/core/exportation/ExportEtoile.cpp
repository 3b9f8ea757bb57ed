/*
 * Rewrites a base's item sequence as a starred corpus in one pass. Line-end codes end lines. Tag
 * pairs (key, content) update the chosen keys' values or queue thematic lines. Forms and
 * punctuation are written with blanks chosen by colleAvant and colleApres. Starred lines are built
 * lazily: etoilee turns the chosen keys met since the last starred line into a line in `lignes`,
 * and attente writes waiting lines only before the next text item or line end, closing a begun
 * line first. Output is buffered and written by the megabyte, converted to UTF-8 when asked.
 */
#include "exportation/ExportEtoile.h"

#include "base/charg1.h"
#include "import/LectureEtoile.h"
#include "util/Encoding.h"
#include "util/FichierRemplace.h"

#include <algorithm>
#include <cstring>

namespace morvix {

namespace {

// True only for a one-character graphy written without a blank before it.
bool colleAvant(const char *g) {
    return g[0] != '\0' && g[1] == '\0' && std::strchr(".,;:!?)]}", g[0]);
}
// True only for a one-character graphy after which no blank is written; longer graphies never
// glue.
bool colleApres(const char *g) {
    return g[0] != '\0' && g[1] == '\0' && std::strchr("'([{\x92", g[0]);
}

} // namespace

ResultatExportEtoile ExporteEtoile(const charg1 &base, const std::string &sortie,
                                   const OptionsExportEtoile &options,
                                   const Annulation *annulation) {
    ResultatExportEtoile r;
    // Key codes follow the forms and punctuation, in [debutCles, finCles). For example, 100 forms,
    // 10 punctuation marks and 3 keys give key codes 110 to 112.
    const int32_t debutCles = base.Nbform() + base.Nbartponct();
    const int32_t finCles = debutCles + base.Nbcle();
    // The chosen keys by code: their rank in options.cles, or -1; the thematic key is -2.
    std::vector<int32_t> rang(static_cast<size_t>(base.Nbcle()), -1);
    // A linear search of every key graphy; the first key with that graphy is taken, or -1.
    auto code = [&](const std::string &cle) -> int32_t {
        for (int32_t c = debutCles; c < finCles; ++c)
            if (cle == base.RetourneGraphie(c, false))
                return c;
        return -1;
    };
    for (size_t i = 0; i < options.cles.size(); ++i) {
        const int32_t c = code(options.cles[i]);
        if (c < 0) {
            r.ok = false;
            r.message = "la clé " + cp1252ToUtf8(options.cles[i]) + " n'existe pas dans la base";
            return r;
        }
        // A key listed twice keeps its last rank. The thematic key is set afterwards, so -2 wins
        // if it is also listed.
        rang[static_cast<size_t>(c - debutCles)] = static_cast<int32_t>(i);
    }
    if (!options.cleTheme.empty()) {
        const int32_t c = code(options.cleTheme);
        if (c < 0) {
            r.ok = false;
            r.message = "la clé " + cp1252ToUtf8(options.cleTheme) + " n'existe pas dans la base";
            return r;
        }
        rang[static_cast<size_t>(c - debutCles)] = -2;
    }
    FichierRemplace fichier;
    if (!fichier.Ouvre(sortie)) {
        r.ok = false;
        r.message = "le corpus ne peut être écrit : " + fichier.Erreur();
        return r;
    }
    std::string tampon;
    // Text is written once the buffer reaches 1 << 20 bytes, with each chunk converted separately
    // when UTF-8 is asked.
    auto ecrit = [&](std::string_view s) {
        tampon.append(s);
        if (tampon.size() >= (size_t{1} << 20)) {
            fichier.Ecrit(options.utf8 ? cp1252ToUtf8(tampon) : tampon);
            tampon.clear();
        }
    };
    std::vector<int32_t> valeurs(options.cles.size(), -1); // current content code per key
    std::vector<int32_t> ordre;      // the chosen keys met since the last starred line
    std::vector<std::string> lignes; // starred and thematic lines waiting for the text
    bool commencee = false;          // text written on the current line
    bool colle = true;               // no blank before the next item
    auto etoilee = [&] {
        if (ordre.empty())
            return;
        std::string s = "****";
        // A key whose content graphy equals the key itself is written as *cle alone; otherwise it
        // is written as *cle_valeur.
        auto ajoute = [&](size_t k) {
            const std::string cle = options.cles[k];
            const std::string valeur = base.RetourneGraphie(valeurs[k], false);
            s += " *" + cle;
            if (valeur != cle)
                s += "_" + valeur;
        };
        // Keys met since the last starred line come first, in the order last met. Then every other
        // key that already has a value follows, in options.cles order, so each starred line
        // repeats all valued keys.
        for (int32_t k : ordre)
            ajoute(static_cast<size_t>(k));
        for (size_t k = 0; k < valeurs.size(); ++k)
            if (valeurs[k] >= 0 && std::find(ordre.begin(), ordre.end(), k) == ordre.end())
                ajoute(k);
        lignes.push_back(std::move(s));
        ordre.clear();
        ++r.nbTextes;
    };
    // Writes the waiting lines, ending first the line of text begun.
    auto attente = [&] {
        etoilee();
        if (lignes.empty())
            return;
        if (commencee)
            ecrit("\r\n");
        commencee = false;
        for (const std::string &l : lignes) {
            ecrit(l);
            ecrit("\r\n");
        }
        lignes.clear();
        colle = true;
    };
    const int32_t n = base.Nbitem();
    for (int32_t p = 0; p < n; ++p) {
        // Cancellation is polled when the low 20 bits of p are zero, once per 1 048 576 items. On
        // cancel, the output is abandoned before any rename.
        if ((p & 0xFFFFF) == 0 && Annulee(annulation)) {
            r.annule = true;
            fichier.Abandonne();
            return r;
        }
        const int32_t c = base.Tnum(p);
        // Codes from Limd up are written as line ends.
        if (c >= base.Limd()) {
            // When lines were waiting, attente already ended them with a line break, so the
            // separator adds none. Tags followed by a line end therefore give just the starred
            // line, not a blank line after it.
            const bool attendues = !ordre.empty() || !lignes.empty();
            attente();
            // A line of tags alone is the starred line itself.
            if (!(attendues && !commencee))
                ecrit("\r\n");
            commencee = false;
            colle = true;
        } else if (c >= debutCles && c < finCles) {
            // A tag is two items, key then content, and ++p consumes the content even when the
            // pair is then skipped.
            const int32_t contenu = p + 1 < n ? base.Tnum(p + 1) : -1;
            ++p;
            const int32_t k = rang[static_cast<size_t>(c - debutCles)];
            // Contents outside [finCles, Nbart) are skipped, including the missing content (-1) of
            // a key that ends the text.
            if (contenu < finCles || contenu >= base.Nbart())
                continue;
            if (k >= 0) {
                valeurs[static_cast<size_t>(k)] = contenu;
                // Moving k to the end keeps one entry per key in ordre, in the order the keys were
                // last met.
                ordre.erase(std::remove(ordre.begin(), ordre.end(), k), ordre.end());
                ordre.push_back(k);
            } else if (k == -2) {
                // Pending chosen keys become their starred line first, so it comes before the
                // thematic line.
                etoilee();
                const std::string cle = options.cleTheme;
                const std::string valeur = base.RetourneGraphie(contenu, false);
                // The default thematic key kCleTheme is written as -*valeur; any other key is
                // written as -*cle_valeur.
                lignes.push_back(cle == kCleTheme ? "-*" + valeur : "-*" + cle + "_" + valeur);
            }
        } else if (c >= 0 && c < debutCles) {
            attente();
            const char *g = base.RetourneGraphie(c, false);
            // A blank is written only when the previous item allows one and this item does not
            // glue to it: nothing is written after "(" or before ",".
            if (!colle && !colleAvant(g))
                ecrit(" ");
            ecrit(g);
            commencee = true;
            colle = colleApres(g);
        }
    }
    // Lines still waiting at the end of the text are written, then the rest of the buffer.
    attente();
    if (!tampon.empty())
        fichier.Ecrit(options.utf8 ? cp1252ToUtf8(tampon) : tampon);
    // Write failures are checked once, after the last write.
    if (!fichier.Valide()) {
        r.ok = false;
        r.message = "le corpus ne peut être écrit : " + fichier.Erreur();
    }
    return r;
}

} // namespace morvix
