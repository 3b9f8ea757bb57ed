// The context lines of a base's positions, built when they are printed or shown: a document
// of millions of lines holds their positions only.
// Depends on base (charg1).
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace morvix {

class charg1;
struct LigneContexte;

class LignesContexte {
  public:
    // The base must outlive the builder.
    LignesContexte(const charg1 &base, int32_t largeur);

    // The line of the occurrence at `position` into `ligne`, whose buffers are reused.
    void Construit(int32_t position, LigneContexte &ligne) const;

    // Asks for the text at `position` ahead of its line's building. (A second prefetch here
    // makes the compiler drop both.)
    void Precharge(int32_t position) const {
        if (m_nbitem > 0)
            __builtin_prefetch(
                m_texte +
                std::min<size_t>(static_cast<uint32_t>(std::max(position, 0)), m_nbitem - 1));
    }

    // No line is longer once shown (left, blank, pole, blank, right).
    size_t LongueurMax() const { return 2 * m_largeur + 2 + 2 * m_graphieMax; }

  private:
    // "" for a position out of the text or an item that is not shown.
    std::string_view at(int32_t position) const;

    const charg1 &m_base;
    // The numeric text.
    const int32_t *m_texte;
    size_t m_nbitem;
    // The graphies of the forms and punctuation signs by code: what the contexts show.
    // Everything else (keys, line ends) shows nothing.
    std::vector<std::string_view> m_graphies;
    size_t m_largeur;
    size_t m_graphieMax = 0; // longest graphy of any article
};

} // namespace morvix
