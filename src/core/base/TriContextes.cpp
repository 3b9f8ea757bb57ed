#include "base/TriContextes.h"

#include "base/charg1.h"
#include "util/ParallelRun.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <climits>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <utility>

namespace morvix {

namespace {

constexpr int32_t kBord = INT32_MIN; // the edge of the text, before every rank
constexpr size_t kPetit = 12;        // below this, insertion sort
constexpr size_t kPasAnnulation = 1 << 14;
constexpr size_t kParFil = 1 << 15;  // positions worth a thread of their own
constexpr size_t kPartage = 1 << 12; // ranges worth handing to another thread

// One position being sorted: `cur` is the last context article read, `cle` the ranks of the
// last few articles read, packed (the key of the range that holds the element).
struct Element {
    int32_t pos;
    int32_t cur;
    int32_t indice;
    uint64_t cle;
};

// A range of elements whose keys end with the `lus`-th article of their contexts.
struct Tranche {
    size_t debut, fin;
    int32_t lus;
};

// Multikey quicksort: each range is split three ways on the ranks of the next two or three
// context articles, packed into one key; the equal part goes on with the following ones, so
// that a common stretch of contexts is read once per element rather than once per
// comparison.
class TriMultiCle {
  public:
    TriMultiCle(const charg1 &base, int32_t sens, int32_t codeMax)
        : m_t(base.TnumData().data()), m_nbitem(base.Nbitem()), m_sens(sens < 0 ? -1 : 1),
          m_codeMax(codeMax) {
        const int64_t taille = std::min<int64_t>(int64_t{codeMax} + 1, base.Nbart());
        m_rang.resize(static_cast<size_t>(std::max<int64_t>(taille, 0)));
        int32_t plusGrand = -1;
        for (size_t c = 0; c < m_rang.size(); ++c) {
            m_rang[c] = base.Lexg(static_cast<int32_t>(c));
            plusGrand = std::max(plusGrand, m_rang[c]);
        }
        // A slot holds 0 for the edge, rank + 2 otherwise (ranks start at -1).
        m_bits = std::bit_width(static_cast<uint32_t>(plusGrand + 2));
        m_parCle = std::min(3, 64 / m_bits);
        m_masque = (uint64_t{1} << m_bits) - 1;
    }

    // The rank of the next context article after `cur`, which moves to it; kBord past an
    // edge.
    int32_t avance(int32_t &cur) const {
        do {
            cur += m_sens;
        } while (cur >= 0 && cur < m_nbitem && m_t[cur] > m_codeMax);
        if (cur < 0 || cur >= m_nbitem)
            return kBord;
        const int32_t c = m_t[cur];
        return c >= 0 && static_cast<size_t>(c) < m_rang.size() ? m_rang[static_cast<size_t>(c)]
                                                                : -1;
    }

    // Reads the next `nb` articles into the key; past an edge every slot is 0.
    void lit(Element &e, int32_t nb) const {
        uint64_t cle = 0;
        bool bord = false;
        for (int32_t i = 0; i < nb; ++i) {
            uint64_t slot = 0;
            if (!bord) {
                const int32_t r = avance(e.cur);
                bord = r == kBord;
                slot = bord ? 0 : static_cast<uint64_t>(r + 2);
            }
            cle = (cle << m_bits) | slot;
        }
        e.cle = cle;
    }

    // Sorts on `fils` threads (0: as many as are worth it for this size).
    bool trie(std::vector<Element> &e, const Annulation *annulation, size_t fils) const {
        if (Annulee(annulation))
            return false;
        const size_t n = e.size();
        if (fils == 0)
            fils = std::min(usefulThreads(), 1 + n / kParFil);
        const int32_t premiers = std::min(m_parCle, kBorneContexte);
        // The reads of the contexts wander over the whole text: a long range is read in
        // steps between which a cancellation is seen.
        std::atomic<bool> arret{false};
        runInParallel(fils, [&](size_t f) {
            const size_t debut = n * f / fils, fin = n * (f + 1) / fils;
            for (size_t k = debut; k < fin; ++k) {
                if ((k - debut) % kPasAnnulation == kPasAnnulation - 1 && Annulee(annulation)) {
                    arret.store(true);
                    return;
                }
                if (k + 8 < fin)
                    __builtin_prefetch(m_t + e[k + 8].cur + m_sens);
                lit(e[k], premiers);
            }
        });
        if (arret.load())
            return false;
        Partage partage;
        partage.file.push_back({0, n, premiers});
        partage.actifs = fils;
        runInParallel(fils, [&](size_t) { travaille(e.data(), partage, annulation); });
        return !partage.arret.load();
    }

  private:
    // Ranges handed between the threads: each thread sorts a range and what it splits into
    // on its own, and gives the oldest large one it holds to a thread that has none.
    struct Partage {
        std::mutex m;
        std::condition_variable cv;
        std::vector<Tranche> file;
        size_t actifs = 0;              // threads holding ranges
        std::atomic<size_t> oisifs{0};  // threads waiting for one
        std::atomic<bool> arret{false}; // cancelled
    };

    void travaille(Element *e, Partage &p, const Annulation *annulation) const {
        std::vector<Tranche> pile;
        size_t travail = 0;
        for (;;) {
            if (pile.empty()) {
                std::unique_lock<std::mutex> verrou(p.m);
                if (--p.actifs == 0)
                    p.cv.notify_all();
                p.oisifs.fetch_add(1);
                p.cv.wait(verrou, [&] { return !p.file.empty() || p.actifs == 0 || p.arret; });
                p.oisifs.fetch_sub(1);
                if (p.file.empty() || p.arret)
                    return;
                pile.push_back(p.file.back());
                p.file.pop_back();
                ++p.actifs;
            } else if (pile.size() > 1 && p.oisifs.load(std::memory_order_relaxed) > 0 &&
                       pile.front().fin - pile.front().debut >= kPartage) {
                std::lock_guard<std::mutex> verrou(p.m);
                p.file.push_back(pile.front());
                pile.erase(pile.begin());
                p.cv.notify_one();
            }
            const Tranche r = pile.back();
            pile.pop_back();
            if (!etape(e, r, pile, travail, annulation)) {
                std::lock_guard<std::mutex> verrou(p.m);
                p.arret = true;
                p.cv.notify_all();
                return;
            }
        }
    }

    // Splits one range, or sorts it when it is small or tied to the end; false when
    // cancelled.
    bool etape(Element *e, const Tranche &r, std::vector<Tranche> &pile, size_t &travail,
               const Annulation *annulation) const {
        auto parPosition = [](const Element &x, const Element &y) { return x.pos < y.pos; };
        const size_t n = r.fin - r.debut;
        if (n < 2)
            return true;
        travail += n;
        if (travail >= kPasAnnulation) {
            travail = 0;
            if (Annulee(annulation))
                return false;
        }
        Element *a = e + r.debut;
        if (n < kPetit) {
            if (toutesEgales(a, n, r.lus))
                std::sort(a, a + n, parPosition);
            else
                insertion(a, n, r.lus);
            return true;
        }
        const uint64_t pivot = mediane(a[0].cle, a[n / 2].cle, a[n - 1].cle);
        size_t lt = 0, i = 0, gt = n;
        while (i < gt) {
            const uint64_t k = a[i].cle;
            if (k < pivot)
                std::swap(a[lt++], a[i++]);
            else if (k > pivot)
                std::swap(a[i], a[--gt]);
            else
                ++i;
        }
        pile.push_back({r.debut, r.debut + lt, r.lus});
        pile.push_back({r.debut + gt, r.fin, r.lus});
        if (gt - lt < 2)
            return true;
        // A range still tied after 8, 16, 32 or 64 articles is tried as a whole.
        bool essai = false;
        for (int32_t palier : {8, 16, 32, 64})
            essai = essai || (r.lus >= palier && r.lus - m_parCle < palier);
        if ((pivot & m_masque) == 0 || r.lus >= kBorneContexte ||
            (essai && toutesEgales(a + lt, gt - lt, r.lus))) {
            std::sort(a + lt, a + gt, parPosition);
            return true;
        }
        const int32_t nb = std::min(m_parCle, kBorneContexte - r.lus);
        for (size_t k = lt; k < gt; ++k) {
            if ((k - lt) % kPasAnnulation == kPasAnnulation - 1 && Annulee(annulation))
                return false;
            if (k + 8 < gt)
                __builtin_prefetch(m_t + a[k + 8].cur + m_sens);
            lit(a[k], nb);
        }
        pile.push_back({r.debut + lt, r.debut + gt, r.lus + nb});
        return true;
    }

    static uint64_t mediane(uint64_t a, uint64_t b, uint64_t c) {
        if (a > b)
            std::swap(a, b);
        return c <= a ? a : (c >= b ? b : c);
    }

    // <0, 0, >0 from the keys on (their last article is the `lus`-th), reading no further
    // than the bound. While both contexts hold the same items, or items that are both
    // skipped, no rank is looked up: the copies of a repeated passage compare at the speed
    // of a memory walk.
    int compare(const Element &x, const Element &y, int32_t lus) const {
        if (x.cle != y.cle)
            return x.cle < y.cle ? -1 : 1;
        if ((x.cle & m_masque) == 0)
            return 0;
        int32_t a = x.cur, b = y.cur;
        while (lus < kBorneContexte) {
            const int32_t na = a + m_sens, nb = b + m_sens;
            const bool dansA = na >= 0 && na < m_nbitem, dansB = nb >= 0 && nb < m_nbitem;
            if (!dansA || !dansB) {
                if (!dansA && !dansB)
                    return 0;
                break;
            }
            const int32_t ca = m_t[na], cb = m_t[nb];
            if (ca == cb) {
                lus += ca <= m_codeMax ? 1 : 0;
            } else if (ca <= m_codeMax || cb <= m_codeMax) {
                break;
            }
            a = na;
            b = nb;
        }
        for (; lus < kBorneContexte; ++lus) {
            const int32_t ka = avance(a), kb = avance(b);
            if (ka != kb)
                return ka < kb ? -1 : 1;
            if (ka == kBord)
                return 0;
        }
        return 0;
    }

    // True when every element of the range ties with its first one up to the bound (the
    // copies of a passage the text repeats): the range then only needs its positions sorted.
    // The stretch of items that holds the first context's remaining articles is compared
    // whole with each other context's (a copy of a passage ties at memory speed); an
    // element that differs there is compared article by article.
    bool toutesEgales(const Element *a, size_t n, int32_t lusDebut) const {
        for (size_t k = 1; k < n; ++k)
            if (a[k].cle != a[0].cle)
                return false;
        // The contexts lie far apart: the first lines of each are asked for at once.
        for (size_t k = 0; k < std::min<size_t>(n, 32); ++k)
            for (int32_t pas = 1; pas <= 64; pas += 16)
                __builtin_prefetch(m_t + std::clamp(a[k].cur + m_sens * pas, 0, m_nbitem - 1));
        const int32_t etendue = etendueJusquABorne(a[0].cur, lusDebut);
        for (size_t k = 1; k < n; ++k)
            if (!(etendue > 0 && memesItems(a[0].cur, a[k].cur, etendue)) &&
                compare(a[0], a[k], lusDebut) != 0)
                return false;
        return true;
    }

    // The number of items after `cur` (in the sort's direction) that hold the articles from
    // the `lus`-th to the bound; 0 when the text ends first.
    int32_t etendueJusquABorne(int32_t cur, int32_t lus) const {
        int32_t etendue = 0;
        for (int32_t p = cur + m_sens; lus < kBorneContexte; p += m_sens) {
            if (p < 0 || p >= m_nbitem)
                return 0;
            ++etendue;
            lus += m_t[p] <= m_codeMax ? 1 : 0;
        }
        return etendue;
    }

    // The `etendue` items after `x` and after `y` are the same codes (both in the text).
    bool memesItems(int32_t x, int32_t y, int32_t etendue) const {
        const int32_t dx = m_sens > 0 ? x + 1 : x - etendue;
        const int32_t dy = m_sens > 0 ? y + 1 : y - etendue;
        if (dy < 0 || int64_t{dy} + etendue > m_nbitem)
            return false;
        return std::memcmp(m_t + dx, m_t + dy, static_cast<size_t>(etendue) * sizeof(int32_t)) == 0;
    }

    void insertion(Element *a, size_t n, int32_t lus) const {
        auto avant = [&](const Element &x, const Element &y) {
            const int c = compare(x, y, lus);
            return c != 0 ? c < 0 : x.pos < y.pos;
        };
        for (size_t i = 1; i < n; ++i) {
            Element x = a[i];
            size_t j = i;
            for (; j > 0 && avant(x, a[j - 1]); --j)
                a[j] = a[j - 1];
            a[j] = x;
        }
    }

    const int32_t *m_t;
    int32_t m_nbitem;
    int32_t m_sens;
    int32_t m_codeMax;
    std::vector<int32_t> m_rang; // alphabetical rank of each code up to codeMax
    int m_bits = 2;              // bits of a key slot
    int32_t m_parCle = 2;        // articles per key
    uint64_t m_masque = 3;       // the last slot of a key
};

} // namespace

bool OrdreContextes(const charg1 &base, std::span<const int32_t> positions, int32_t sens,
                    int32_t codeMax, std::vector<int32_t> &ordre, const Annulation *annulation,
                    size_t fils) {
    ordre.clear();
    if (sens == 0) {
        ordre.resize(positions.size());
        for (size_t i = 0; i < ordre.size(); ++i)
            ordre[i] = static_cast<int32_t>(i);
        return true;
    }
    std::vector<Element> e(positions.size());
    for (size_t i = 0; i < e.size(); ++i)
        e[i] = {positions[i], positions[i], static_cast<int32_t>(i), 0};
    if (!TriMultiCle(base, sens, codeMax).trie(e, annulation, fils))
        return false;
    ordre.resize(e.size());
    for (size_t i = 0; i < e.size(); ++i)
        ordre[i] = e[i].indice;
    return true;
}

bool TriContextes(const charg1 &base, int32_t *positions, int32_t n, int32_t sens, int32_t codeMax,
                  const Annulation *annulation) {
    if (sens == 0 || n < 2)
        return true;
    std::vector<int32_t> ordre;
    const std::span<const int32_t> source(positions, static_cast<size_t>(n));
    if (!OrdreContextes(base, source, sens, codeMax, ordre, annulation))
        return false;
    std::vector<int32_t> tries(ordre.size());
    for (size_t i = 0; i < ordre.size(); ++i)
        tries[i] = positions[ordre[i]];
    std::copy(tries.begin(), tries.end(), positions);
    return true;
}

} // namespace morvix
