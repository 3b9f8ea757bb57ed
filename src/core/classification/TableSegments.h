// The presence table of the classification: for every segment, the distinct forms it holds,
// and the active forms (the table's columns: forms allowed to be active that lie in at least
// `minSegments` segments). Rows are stored without their zeros, as sorted lists. Depends on
// base (charg1) and the segments.
#pragma once

#include "classification/DecoupageSegments.h"

#include <cstdint>
#include <span>
#include <vector>

namespace morvix {

class charg1;

class TableSegments {
  public:
    // `eligibles`: per form code, non-zero when the form may be active (empty: every form).
    TableSegments(const charg1 &base, const std::vector<SegmentTexte> &segments,
                  const std::vector<uint8_t> &eligibles, int32_t minSegments);

    int32_t NbSegments() const { return static_cast<int32_t>(m_debutFormes.size()) - 1; }
    int32_t NbColonnes() const { return static_cast<int32_t>(m_codeColonne.size()); }

    // Distinct form codes of segment s, ascending.
    std::span<const int32_t> Formes(int32_t s) const { return ligne(m_formes, m_debutFormes, s); }
    // Active columns of segment s, ascending (columns follow the form codes).
    std::span<const int32_t> Actives(int32_t s) const {
        return ligne(m_actives, m_debutActives, s);
    }
    // Form code of column j.
    int32_t CodeColonne(int32_t j) const { return m_codeColonne[static_cast<size_t>(j)]; }
    // Column of a form code, -1 when the form is not active.
    int32_t Colonne(int32_t code) const { return m_colonne[static_cast<size_t>(code)]; }
    // Segments holding the form.
    int32_t Presence(int32_t code) const { return m_presence[static_cast<size_t>(code)]; }
    // True when the form may be active (it is then active when frequent enough).
    bool Eligible(int32_t code) const {
        return m_eligibles.empty() || m_eligibles[static_cast<size_t>(code)] != 0;
    }

  private:
    static std::span<const int32_t> ligne(const std::vector<int32_t> &valeurs,
                                          const std::vector<int64_t> &debuts, int32_t s) {
        const auto i = static_cast<size_t>(s);
        return {valeurs.data() + debuts[i], static_cast<size_t>(debuts[i + 1] - debuts[i])};
    }

    std::vector<int64_t> m_debutFormes;
    std::vector<int32_t> m_formes;
    std::vector<int64_t> m_debutActives;
    std::vector<int32_t> m_actives;
    std::vector<int32_t> m_codeColonne;
    std::vector<int32_t> m_colonne;
    std::vector<int32_t> m_presence;
    std::vector<uint8_t> m_eligibles;
};

} // namespace morvix
