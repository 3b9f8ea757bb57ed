/*
 * Flattens a concordance document into a table. Header elements set the current part label. Each
 * context element becomes one row, whose left, pole and right texts are trimmed of padding blanks
 * and converted to UTF-8 before quoting.
 */
#include "exportation/TableauConcordance.h"

#include "util/Encoding.h"

namespace morvix {

namespace {

// Only spaces are trimmed, at both ends: "  ab " gives "ab", and an all-blank string gives an
// empty view.
std::string_view sansBlancs(std::string_view s) {
    const size_t debut = s.find_first_not_of(' ');
    if (debut == std::string_view::npos)
        return {};
    return s.substr(debut, s.find_last_not_of(' ') - debut + 1);
}

} // namespace

std::string TexteTableauConcordance(const DocumentConcordance &doc, bool groupe,
                                    FormatTableau format) {
    std::string s;
    AjouteChamp(s, "position", format, true);
    if (groupe)
        AjouteChamp(s, "partie", format, false);
    for (const char *c : {"gauche", "pole", "droite"})
        AjouteChamp(s, c, format, false);
    s += "\r\n";
    std::string partie;
    ElementDocument e;
    for (size_t i = 0; i < doc.NbElements(); ++i) {
        doc.Element(i, e);
        // Header elements give no row; their label fills the part column of the contexts after
        // them.
        if (e.entete) {
            partie = cp1252ToUtf8(e.libelle);
            continue;
        }
        AjouteChamp(s, std::to_string(e.ligne.position), format, true);
        if (groupe)
            AjouteChamp(s, partie, format, false);
        AjouteChamp(s, cp1252ToUtf8(sansBlancs(e.ligne.gauche)), format, false);
        AjouteChamp(s, cp1252ToUtf8(sansBlancs(e.ligne.pole)), format, false);
        AjouteChamp(s, cp1252ToUtf8(sansBlancs(e.ligne.droite)), format, false);
        s += "\r\n";
    }
    return s;
}

} // namespace morvix
