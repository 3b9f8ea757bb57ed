// The pole of a co-occurrence computation as read from the base once: the spans of its
// occurrences in text order and which positions of the text belong to it. Read when the
// pole is chosen, it stays right when the segment store it was read with is replaced.
// Depends on base (charg1, the attached segment store) and groups (Tgen).
#pragma once

#include "groups/Tgen.h"

#include <cstdint>
#include <vector>

namespace morvix {

class charg1;

// An occurrence of the pole: its first and last items.
struct Portee {
    int32_t debut = 0, fin = 0;
};

class PoleCooc {
  public:
    // An occurrence of a form or another article spans its position; one of a segment
    // spans its forms and what lies between them. Occurrences starting at one position
    // are one occurrence, spanning the longest of them.
    PoleCooc(const charg1 &base, const Tgen &pole);

    // In text order, one per start.
    const std::vector<Portee> &Portees() const { return m_portees; }
    // True when the form `code` at `position` belongs to the pole: a form of the pole
    // anywhere, a form of one of its segments where an occurrence spans it.
    bool DuPole(int32_t position, int32_t code) const {
        const auto c = static_cast<size_t>(code);
        return m_formeDuPole[c] != 0 || (m_formeDeSegment[c] != 0 && dansUnSegment(position));
    }

  private:
    bool dansUnSegment(int32_t position) const;

    std::vector<Portee> m_portees;
    std::vector<uint8_t> m_formeDuPole;       // by form code
    std::vector<uint8_t> m_formeDeSegment;    // by form code
    std::vector<int32_t> m_positionsSegments; // ascending
};

} // namespace morvix
