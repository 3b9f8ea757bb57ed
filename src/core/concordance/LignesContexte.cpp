#include "concordance/LignesContexte.h"

#include "base/charg1.h"
#include "concordance/Concordance.h"

#include <algorithm>
#include <cstring>

namespace morvix {

LignesContexte::LignesContexte(const charg1 &base, int32_t largeur)
    : m_base(base), m_texte(base.TnumData().data()), m_nbitem(base.TnumData().size()),
      m_graphies(static_cast<size_t>(std::max(base.Nbform() + base.Nbartponct(), 0))),
      m_largeur(static_cast<size_t>(std::max(largeur, 0))) {
    for (size_t c = 0; c < m_graphies.size(); ++c)
        m_graphies[c] = base.RetourneGraphie(static_cast<int32_t>(c), true);
    for (int32_t c = 0; c < base.Nbart(); ++c)
        m_graphieMax = std::max(m_graphieMax, std::strlen(base.RetourneGraphie(c, false)));
}

std::string_view LignesContexte::at(int32_t position) const {
    if (position < 0 || static_cast<size_t>(position) >= m_nbitem)
        return {};
    const int32_t code = m_texte[position];
    return code >= 0 && static_cast<size_t>(code) < m_graphies.size()
               ? m_graphies[static_cast<size_t>(code)]
               : std::string_view();
}

void LignesContexte::Construit(int32_t position, LigneContexte &ligne) const {
    const size_t w = m_largeur;
    ligne.position = position;
    const char *pole = m_base.RetourneGraphieAtPos(position, false);
    ligne.pole.assign(pole ? pole : "");

    // Left: " g" in front for each article going back, until the width is reached; then
    // the last w characters, or blanks in front up to w. Filled from the right.
    ligne.gauche.assign(w, ' ');
    size_t end = w, length = 0;
    for (int32_t q = position - 1; length < w && q >= 0; --q) {
        const std::string_view piece = at(q);
        if (piece.empty())
            continue;
        length += 1 + piece.size();
        for (size_t k = piece.size(); k-- > 0 && end > 0;)
            ligne.gauche[--end] = piece[k];
        if (end > 0)
            ligne.gauche[--end] = ' ';
    }

    // Right: "g " for each article going forward, until the width is reached.
    ligne.droite.clear();
    const auto nbitem = static_cast<int32_t>(m_nbitem);
    for (int32_t q = position + 1; ligne.droite.size() < w && q < nbitem; ++q) {
        const std::string_view piece = at(q);
        if (piece.empty())
            continue;
        ligne.droite += piece;
        ligne.droite += ' ';
    }
}

} // namespace morvix
