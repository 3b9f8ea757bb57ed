/*
 * Builds a pole's occurrence spans in text order from its items. An article item gives a
 * one-position span per occurrence, and a segment item gives a span from its start to its last
 * form. It also marks which form codes belong to the pole or to one of its segments, and records
 * every position a segment occupies, which dansUnSegment then searches.
 */
#include "cooccurrences/PoleCooc.h"

#include "base/charg1.h"

#include <algorithm>
#include <span>

namespace morvix {

PoleCooc::PoleCooc(const charg1 &base, const Tgen &pole)
    : m_formeDuPole(static_cast<size_t>(std::max(base.Nbform(), 0)), 0),
      m_formeDeSegment(m_formeDuPole.size(), 0) {
    const int32_t nbform = base.Nbform();
    const std::span<const int32_t> tnum = base.TnumData();
    const auto nbitem = static_cast<int32_t>(tnum.size());
    std::vector<Portee> portees;
    portees.reserve(pole.Occ.size());
    for (int32_t code : pole.Items) {
        if (code >= 0 && code < base.Nbart()) {
            if (code < nbform)
                m_formeDuPole[static_cast<size_t>(code)] = 1;
            for (int32_t p : base.OccArticle(code))
                portees.push_back({p, p});
            continue;
        }
        const SegmentStore *store = base.SegmentStoreAttache();
        // Codes past Nbart name segments: Nbart() + 1 is segment 0, while Nbart() itself gives k =
        // -1 and is skipped.
        const int32_t k = code - base.Nbart() - 1;
        if (store == nullptr || k < 0 || k >= store->NbSegments())
            continue;
        const std::vector<int32_t> formes = store->Formes(k);
        for (int32_t c : formes)
            if (c >= 0 && c < nbform)
                m_formeDeSegment[static_cast<size_t>(c)] = 1;
        // A segment is consecutive forms; whatever else lies between them is passed over.
        for (int32_t p : base.LocOccFor(code)) {
            // Counts only forms until the segment's form count is reached, recording each. If the
            // text ends first, q reaches nbitem and the span's end is clamped to the last item.
            int32_t q = p, lues = 0;
            for (; q < nbitem; ++q) {
                if (tnum[static_cast<size_t>(q)] >= nbform)
                    continue;
                m_positionsSegments.push_back(q);
                if (++lues == static_cast<int32_t>(formes.size()))
                    break;
            }
            portees.push_back({p, std::min(q, nbitem - 1)});
        }
    }
    // On equal starts the longer span sorts first, so the deduplication below keeps it.
    const auto ordre = [](const Portee &a, const Portee &b) {
        return a.debut != b.debut ? a.debut < b.debut : a.fin > b.fin;
    };
    // One form's occurrences come in text order already.
    if (!std::is_sorted(portees.begin(), portees.end(), ordre))
        std::sort(portees.begin(), portees.end(), ordre);
    m_portees.reserve(portees.size());
    for (const Portee &p : portees)
        if (m_portees.empty() || m_portees.back().debut != p.debut)
            m_portees.push_back(p);
    // Segments may overlap, so positions are sorted and made unique, which the binary_search in
    // dansUnSegment needs.
    std::sort(m_positionsSegments.begin(), m_positionsSegments.end());
    m_positionsSegments.erase(std::unique(m_positionsSegments.begin(), m_positionsSegments.end()),
                              m_positionsSegments.end());
}

bool PoleCooc::dansUnSegment(int32_t position) const {
    return std::binary_search(m_positionsSegments.begin(), m_positionsSegments.end(), position);
}

} // namespace morvix
