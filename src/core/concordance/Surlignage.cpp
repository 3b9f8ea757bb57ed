/*
 * Scans a displayed line one blank-separated word at a time and records each word equal to
 * `graphie` that does not overlap the pole span.
 */
#include "concordance/Surlignage.h"

namespace morvix {

std::vector<std::pair<size_t, size_t>> PlagesForme(const LigneAffichee &ligne,
                                                   std::string_view graphie) {
    std::vector<std::pair<size_t, size_t>> plages;
    if (graphie.empty() || ligne.longueurPole == 0)
        return plages;
    const std::string_view texte = ligne.texte;
    const size_t finPole = ligne.debutPole + ligne.longueurPole;
    for (size_t debut = 0; debut < texte.size();) {
        if (texte[debut] == ' ') {
            ++debut;
            continue;
        }
        size_t fin = texte.find(' ', debut);
        if (fin == std::string_view::npos)
            fin = texte.size();
        // A word overlaps the pole when it starts before the pole's end and ends after its start:
        // with debutPole 10 and longueurPole 3, finPole is 13, so a word spanning 12..15 is
        // treated as pole.
        const bool pole = debut < finPole && fin > ligne.debutPole;
        if (!pole && debut > 0 && texte.substr(debut, fin - debut) == graphie)
            plages.emplace_back(debut, fin - debut);
        debut = fin;
    }
    return plages;
}

} // namespace morvix
