/*
 * Renders one section of the corpus either as styled text runs or as a standalone HTML page. Both
 * go through parcourt, which walks the section's positions once and classifies each shown position
 * as an occurrence of the first group, of the second, plain text, or a key followed by its
 * content; the two callers differ only in how they turn those items into output. Plain text is
 * gathered between marked items so that consecutive words form one run or one piece of the page.
 */
#include "sections/TexteSection.h"

#include "base/charg1.h"
#include "corpus/Section.h"
#include "groups/Tgen.h"
#include "report/RapportOutils.h"
#include "report/TextesRapport.h"

#include <algorithm>

namespace morvix {

namespace {

// Tells in ascending order whether positions are occurrences of a group, by one walk along
// its ascending positions.
class Curseur {
  public:
    // lower_bound starts the cursor at the first occurrence at or after the section start; a null
    // group leaves both iterators value-initialized and equal, so contient is then always false.
    explicit Curseur(const Tgen *g, int32_t debut) {
        if (g != nullptr) {
            m_it = std::lower_bound(g->Occ.begin(), g->Occ.end(), debut);
            m_fin = g->Occ.end();
        }
    }
    // p must not decrease between calls since the cursor only moves forward. Example: occurrences
    // {3, 7}: contient(5) moves to 7 and is false, then contient(7) is true.
    bool contient(int32_t p) {
        while (m_it != m_fin && *m_it < p)
            ++m_it;
        return m_it != m_fin && *m_it == p;
    }

  private:
    std::vector<int32_t>::const_iterator m_it{};
    std::vector<int32_t>::const_iterator m_fin{};
};

enum class Genre { Groupe1, Groupe2, Texte, Balise };

// Walks the positions of section s, calling f(genre, graphy, content graphy) for each item
// shown; stops after `max` positions when it is above 0 and returns the positions left.
template <class F>
int64_t parcourt(const Section &section, int32_t s, const Tgen *g1, const Tgen *g2, int64_t max,
                 F &&f) {
    // A section number out of range yields no items and nothing left.
    if (s < 0 || s >= section.NbSections)
        return 0;
    const charg1 &b = *section.Base;
    const int32_t debut = section.Debuts[static_cast<size_t>(s)];
    // Section s spans the positions [Debuts[s], Debuts[s + 1]).
    const int32_t fin = section.Debuts[static_cast<size_t>(s) + 1];
    const int32_t nbart = b.Nbart();
    // Codes in [debutCles, finCles) are keys; each key's content is the position after it.
    const int32_t debutCles = b.Nbform() + b.Nbartponct();
    const int32_t finCles = debutCles + b.Nbcle();
    Curseur c1(g1, debut);
    Curseur c2(g2, debut);
    int64_t vues = 0;
    for (int32_t p = debut; p < fin; ++p) {
        // Example: max 100 on a 250-position section returns 150 when the 101st position is
        // reached; line ends count, while a key's content position, skipped by ++p, does not.
        if (max > 0 && vues++ >= max)
            return fin - p;
        const int32_t c = b.Tnum(p);
        // Codes outside [0, Nbart) produce no item.
        if (c < 0 || c >= nbart)
            continue; // a line end
        const char *g = b.RetourneGraphieAtPos(p, false);
        // A position in both groups is reported once, as the first group.
        if (c1.contient(p)) {
            f(Genre::Groupe1, g, nullptr);
        } else if (c2.contient(p)) {
            f(Genre::Groupe2, g, nullptr);
        } else if (c < debutCles || c >= finCles) {
            f(Genre::Texte, g, nullptr);
        } else {
            // A key at the last item of the base gets an empty content.
            const char *contenu =
                p + 1 < b.Nbitem() ? b.RetourneGraphieAtPos(p + 1, false) : nullptr;
            f(Genre::Balise, g, contenu != nullptr ? contenu : "");
            ++p;
        }
    }
    return 0;
}

} // namespace

TexteSectionResultat TexteSection(const Section &section, int32_t s, const Tgen *tgen1,
                                  const Tgen *tgenSup, int64_t maxPositions) {
    TexteSectionResultat r;
    std::string attente;
    // Flushes the gathered plain text as one Normal run, so empty runs are never added.
    auto vide = [&] {
        if (!attente.empty()) {
            r.runs.push_back({std::move(attente), StyleTexte::Normal});
            attente.clear();
        }
    };
    r.omises = parcourt(
        section, s, tgen1, tgenSup, maxPositions,
        [&](Genre genre, const char *g, const char *contenu) {
            switch (genre) {
            case Genre::Texte:
                // Each word is followed by a space, so a run reads "word word ".
                attente += g;
                attente += ' ';
                break;
            case Genre::Groupe1:
            case Genre::Groupe2:
                vide();
                // Each group occurrence is its own run, after the text gathered before it.
                r.runs.push_back({std::string(g) + ' ', genre == Genre::Groupe1
                                                            ? StyleTexte::Groupe1
                                                            : StyleTexte::Groupe2});
                break;
            case Genre::Balise:
                vide();
                // A key k with content v gives the run "<k=v>".
                r.runs.push_back({std::string("<") + g + '=' + contenu + '>', StyleTexte::Balise});
                break;
            }
        });
    // The text after the last marked item would be lost without this flush.
    vide();
    return r;
}

std::string PageSection(const Section &section, int32_t s, const Tgen *tgen1) {
    const std::string n = TexteRapport("Section") + " " + std::to_string(s);
    std::string page = "<html>\n<head><title>" + n +
                       "</title></head>\n<body bgcolor=#ffffff>\n<h2>" + n +
                       "</h2><br>\n<font size=-2>\n";
    std::string attente;
    // A limit of 0 walks the whole section; the count left is then always 0 and ignored.
    parcourt(section, s, tgen1, nullptr, 0, [&](Genre genre, const char *g, const char *contenu) {
        switch (genre) {
        case Genre::Texte:
        case Genre::Groupe2: // not marked on the page
            AjouteHtmlEchappe(attente, g);
            attente += ' ';
            break;
        case Genre::Groupe1:
            // The escaped text gathered so far goes before the markup, keeping the order of the
            // section.
            page += attente;
            attente.clear();
            page += "<b>";
            AjouteHtmlEchappe(page, g);
            page += "</b> ";
            break;
        case Genre::Balise:
            page += attente;
            attente.clear();
            // The angle brackets are written as entities so the key shows literally, in blue.
            page += "<font color=\"#0000FF\">&lt;";
            AjouteHtmlEchappe(page, g);
            page += '=';
            AjouteHtmlEchappe(page, contenu);
            page += "&gt;</font>";
            break;
        }
    });
    page += attente;
    page += "</font>\n</body>\n</html>";
    return page;
}

// Example: (4, 1) gives "section-4.html" and (4, 2) gives "section-4-2.html"; n of 1 or less adds
// no suffix.
std::string NomPageSection(int32_t s, int32_t n) {
    std::string nom = "section-" + std::to_string(s);
    if (n > 1)
        nom += "-" + std::to_string(n);
    return nom + ".html";
}

} // namespace morvix
