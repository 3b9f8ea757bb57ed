/*
 * Builds the presence table from the text: each segment's positions are read as form codes, kept
 * distinct and sorted, and counted per form. Forms that are eligible and lie in at least
 * minSegments segments then get column numbers, and each segment's forms are mapped to its active
 * columns.
 */
#include "classification/TableSegments.h"

#include "base/charg1.h"

#include <algorithm>

namespace morvix {

TableSegments::TableSegments(const charg1 &base, const std::vector<SegmentTexte> &segments,
                             const std::vector<uint8_t> &eligibles, int32_t minSegments)
    : m_eligibles(eligibles) {
    const int32_t nbform = base.Nbform();
    m_presence.assign(static_cast<size_t>(nbform), 0);
    m_debutFormes.reserve(segments.size() + 1);
    m_debutFormes.push_back(0);
    std::vector<int32_t> tampon;
    for (const SegmentTexte &seg : segments) {
        tampon.clear();
        for (int32_t pos = seg.debut; pos < seg.fin; ++pos) {
            const int32_t code = base.Tnum(pos);
            // Negative or out-of-range codes are not forms and are dropped.
            if (code >= 0 && code < nbform)
                tampon.push_back(code);
        }
        std::sort(tampon.begin(), tampon.end());
        // A form repeated within a segment counts once, in the row and in its presence.
        tampon.erase(std::unique(tampon.begin(), tampon.end()), tampon.end());
        for (const int32_t code : tampon)
            ++m_presence[static_cast<size_t>(code)];
        m_formes.insert(m_formes.end(), tampon.begin(), tampon.end());
        m_debutFormes.push_back(static_cast<int64_t>(m_formes.size()));
    }

    m_colonne.assign(static_cast<size_t>(nbform), -1);
    // Columns are numbered in ascending code order, so mapping a sorted row keeps it sorted.
    for (int32_t code = 0; code < nbform; ++code)
        if (Eligible(code) && m_presence[static_cast<size_t>(code)] >= minSegments) {
            m_colonne[static_cast<size_t>(code)] = static_cast<int32_t>(m_codeColonne.size());
            m_codeColonne.push_back(code);
        }

    m_debutActives.reserve(segments.size() + 1);
    m_debutActives.push_back(0);
    for (size_t s = 0; s < segments.size(); ++s) {
        for (int64_t k = m_debutFormes[s]; k < m_debutFormes[s + 1]; ++k) {
            const int32_t j = m_colonne[static_cast<size_t>(m_formes[static_cast<size_t>(k)])];
            if (j >= 0)
                m_actives.push_back(j);
        }
        m_debutActives.push_back(static_cast<int64_t>(m_actives.size()));
    }
}

} // namespace morvix
