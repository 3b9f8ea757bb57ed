#include "segments/SegRep.h"

#include "groups/Tgen.h"
#include "util/BinaryIO.h"
#include "util/ParallelRun.h"
#include "util/TempFile.h"
#include "util/TextWriter.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <climits>
#include <mutex>
#include <sys/types.h>
#include <unistd.h>

namespace morvix {

namespace {

constexpr int32_t kRangVide = -1; // an empty slot, below every rank: the edge sorts first

} // namespace

// One occurrence as the grouping reads it: slot 0 is the preceding form's code (or
// kMarqueVide), slots 1 to 11 the ranks of the forms read forward (or kRangVide), so that
// comparing the slots in order gives the right-context order.
struct SegRep::Occurrence {
    int32_t slot[12];
    int32_t position;
};

// One window as the sort and the grouping of a pivot's occurrences read it: the ranks after
// the pivot packed end to end into one 192-bit integer, first rank highest (with more than
// 2^19 forms, the ranks that do not fit are read from the window on ties), the window's index
// among the pivot's ascending positions and the preceding form (slot 0).
struct SegRep::Cle {
    uint64_t w[3];
    int32_t indice, gauche;
};

namespace {

constexpr int kBitsCle = 192;

// Puts a `bits`-wide value at `debut` bits from the top of the 192-bit integer w.
void place(uint64_t *w, int debut, int bits, uint64_t v) {
    const int fin = debut + bits, mot = debut / 64, bout = (mot + 1) * 64;
    if (fin <= bout) {
        w[mot] |= v << (bout - fin);
    } else {
        w[mot] |= v >> (fin - bout);
        w[mot + 1] |= v << (64 - (fin - bout));
    }
}

uint64_t extrait(const uint64_t *w, int debut, int bits) {
    const int fin = debut + bits, mot = debut / 64, bout = (mot + 1) * 64;
    const uint64_t masque = (uint64_t{1} << bits) - 1;
    if (fin <= bout)
        return w[mot] >> (bout - fin) & masque;
    return (w[mot] << (fin - bout) | w[mot + 1] >> (64 - (fin - bout))) & masque;
}

// Byte `octet` of a 192-bit key, from the top.
unsigned octetDe(const uint64_t *w, int octet) {
    return static_cast<unsigned>(w[octet >> 3] >> (56 - 8 * (octet & 7))) & 0xFFu;
}

template <class C> bool avantCle(const C &x, const C &y) {
    for (int m = 0; m < 3; ++m)
        if (x.w[m] != y.w[m])
            return x.w[m] < y.w[m];
    return x.indice < y.indice;
}

// Sorts src[0, n) by key from byte `octet` on (the bytes before are equal), then by index,
// into src or, when `versAlt`, into alt; the other one is scratch. Each pass is stable and the
// records come in index order, so equal keys keep it. Small ranges by insertion.
template <class C> void trieRadix(C *src, C *alt, size_t n, int octet, int nbOctets, bool versAlt) {
    constexpr size_t kInsertion = 32;
    while (n > kInsertion && octet < nbOctets) {
        size_t count[256] = {};
        for (size_t i = 0; i < n; ++i)
            ++count[octetDe(src[i].w, octet)];
        if (count[octetDe(src[0].w, octet)] == n) {
            ++octet;
            continue;
        }
        size_t start[256], next[256];
        size_t sum = 0;
        for (int d = 0; d < 256; ++d) {
            start[d] = next[d] = sum;
            sum += count[d];
        }
        for (size_t i = 0; i < n; ++i)
            alt[next[octetDe(src[i].w, octet)]++] = src[i];
        for (int d = 0; d < 256; ++d)
            if (count[d] > 0)
                trieRadix(alt + start[d], src + start[d], count[d], octet + 1, nbOctets, !versAlt);
        return;
    }
    if (octet < nbOctets) {
        for (size_t i = 1; i < n; ++i) {
            const C x = src[i];
            size_t j = i;
            for (; j > 0 && avantCle(x, src[j - 1]); --j)
                src[j] = src[j - 1];
            src[j] = x;
        }
    }
    if (versAlt)
        std::copy(src, src + n, alt);
}

// Sorts a block made of ascending runs (equal windows come by position) by merging
// neighbouring runs two at a time; blocks of short runs by a plain sort.
void trieBloc(int32_t *a, size_t n, std::vector<int32_t> &scratch, std::vector<size_t> &bornes) {
    bornes.assign(1, 0);
    for (size_t i = 1; i < n; ++i)
        if (a[i] < a[i - 1])
            bornes.push_back(i);
    if (bornes.size() == 1)
        return;
    if (bornes.size() > n / 4) {
        std::sort(a, a + n);
        return;
    }
    bornes.push_back(n);
    scratch.resize(n);
    int32_t *src = a, *dst = scratch.data();
    while (bornes.size() > 2) {
        size_t w = 0;
        for (size_t r = 0; r + 1 < bornes.size(); r += 2) {
            const size_t b = bornes[r], m = bornes[r + 1];
            const size_t e = r + 2 < bornes.size() ? bornes[r + 2] : m;
            std::merge(src + b, src + m, src + m, src + e, dst + b);
            bornes[w++] = b;
        }
        bornes[w++] = n;
        bornes.resize(w);
        std::swap(src, dst);
    }
    if (src != a)
        std::copy(src, src + n, a);
}

} // namespace

// The segments one pivot gives, with their occurrence blocks one after another (each
// ascending, Frq positions), and the pivot's scratch. Filled by any thread, written in
// pivot order by the thread that computes the store.
struct SegRep::Sortie {
    std::vector<Segment> segs;
    std::vector<int32_t> blocs;
    std::vector<Occurrence> occs; // the windows, kept only when their ranks do not fit a key
    std::vector<Cle> cles, tampon;
    std::vector<int32_t> origine; // the pivot's positions in text order
    std::vector<int32_t> fusion;  // scratch for sorting a block
    std::vector<size_t> bornes;   // the runs of a block
};

SegRep::SegRep(const charg1 *base, std::set<int32_t> delims)
    : Base(base), Delims(std::move(delims)) {
    const int32_t nbart = base ? base->Nbart() : 0;
    const int32_t nbform = base ? base->Nbform() : 0;
    m_delimArticle.assign(static_cast<size_t>(nbart), 0);
    for (int32_t code : Delims) {
        if (code >= 0 && code < nbart)
            m_delimArticle[static_cast<size_t>(code)] = 1;
        else if (code >= nbart)
            m_delimsBeyondArticles = true;
    }
    // Dense ranks of the forms in alphabetical order (ties, on a damaged dictionary, by
    // code), so that every rank maps back to one form.
    m_rankToCode.resize(static_cast<size_t>(nbform));
    for (int32_t c = 0; c < nbform; ++c)
        m_rankToCode[static_cast<size_t>(c)] = c;
    std::stable_sort(m_rankToCode.begin(), m_rankToCode.end(),
                     [base](int32_t a, int32_t b) { return base->Lexg(a) < base->Lexg(b); });
    m_rangPlus.assign(static_cast<size_t>(std::max(nbart, nbform)), 0);
    for (int32_t r = 0; r < nbform; ++r)
        m_rangPlus[static_cast<size_t>(m_rankToCode[static_cast<size_t>(r)])] =
            static_cast<uint32_t>(r) + 1;
}

SegRep::~SegRep() { closeStreams(); }

void SegRep::closeStreams() {
    if (m_fluxLoc)
        std::fclose(m_fluxLoc);
    if (m_fluxDesc)
        std::fclose(m_fluxDesc);
    m_fluxLoc = nullptr;
    m_fluxDesc = nullptr;
}

bool SegRep::isDelim(int32_t code) const {
    if (code >= 0 && code < static_cast<int32_t>(m_delimArticle.size()))
        return m_delimArticle[static_cast<size_t>(code)] != 0;
    return m_delimsBeyondArticles && Delims.count(code) > 0;
}

bool SegRep::CalcSegRep(int32_t seuilFormes, int32_t seuilSegments, const Annulation *annulation) {
    Segs.clear();
    closeStreams();
    m_erreur.clear();
    m_annule = false;
    m_octetsLoc = 0;
    m_readSinceWrite = false;
    SeuilSeg = seuilSegments;
    if (!Base)
        return false;

    int32_t nbPivots = 0;
    while (nbPivots < Base->Nbform() && Base->RetourneFrq(nbPivots) >= seuilFormes)
        ++nbPivots;

    const std::string prefix = Base->Dossier() + Base->NomBase();
    m_cheminLoc = prefix + ".loc.sr";
    m_cheminDesc = prefix + ".desc.sr";
    m_trace.append("CalcSegRep----\n%s - %s", m_cheminLoc.c_str(), m_cheminDesc.c_str());
    // Unique temporary names, created exclusively: a link planted beside the base is
    // never followed, and two computations never share a file.
    TempFile tmpLoc, tmpDesc;
    auto fail = [&](const std::string &message) {
        Segs.clear();
        closeStreams();
        m_erreur = message;
        return false;
    };
    std::string error;
    auto open = [&](TempFile &file, const std::string &target) -> std::FILE * {
        if (!file.create(target, false, error) || !file.giveName(error))
            return nullptr;
        const int fd = ::dup(file.fd());
        std::FILE *f = fd >= 0 ? ::fdopen(fd, "w+b") : nullptr;
        if (!f && fd >= 0)
            ::close(fd);
        return f;
    };
    m_fluxLoc = open(tmpLoc, m_cheminLoc);
    m_fluxDesc = open(tmpDesc, m_cheminDesc);
    if (!m_fluxLoc || !m_fluxDesc)
        return fail("Les fichiers " + m_cheminLoc + " et " + m_cheminDesc +
                    " ne peuvent être créés" + (error.empty() ? "" : " : " + error) + ".");

    if (!calculePivots(nbPivots, annulation)) {
        m_annule = true;
        return fail("Calcul des segments répétés annulé.");
    }
    const bool written = std::fflush(m_fluxDesc) == 0 && std::fflush(m_fluxLoc) == 0 &&
                         !std::ferror(m_fluxLoc) && !std::ferror(m_fluxDesc);
    if (!written)
        return fail("Le fichier " + m_cheminLoc + " ne peut être écrit.");
    // The open streams follow their files through the renaming.
    if (!replaceFile(tmpDesc.path(), m_cheminDesc))
        return fail("Les fichiers " + m_cheminLoc + " et " + m_cheminDesc +
                    " ne peuvent être remplacés.");
    tmpDesc.handOver();
    if (!replaceFile(tmpLoc.path(), m_cheminLoc))
        return fail("Les fichiers " + m_cheminLoc + " et " + m_cheminDesc +
                    " ne peuvent être remplacés.");
    tmpLoc.handOver();
    return true;
}

// Pivots are independent: threads take them in turn and this thread writes their segments
// and blocks in pivot order, so the store and the .loc.sr are those of one pass. Threads do
// not run far ahead of the writing: past a bound on the blocks waiting, only the pivot to
// write next is started. False when cancelled.
bool SegRep::calculePivots(int32_t nbPivots, const Annulation *annulation) {
    constexpr int64_t kBlocsEnAttente = int64_t{1} << 25;
    const size_t fils = threadsFor(m_fils);
    std::vector<Sortie> prets(static_cast<size_t>(nbPivots));
    std::vector<Sortie> travaux(fils);
    std::vector<std::vector<int32_t>> positions(fils); // a pivot's occurrences, sorted in place
    std::atomic<int64_t> enAttente{0};
    int32_t counter = 0;
    return runInOrder(
        static_cast<size_t>(nbPivots), fils,
        [&](size_t j, size_t f) {
            Sortie &sortie = travaux[f];
            const auto occ = Base->OccArticle(static_cast<int32_t>(j));
            positions[f].assign(occ.begin(), occ.end());
            sortie.segs.clear();
            sortie.blocs.clear();
            if (!positions[f].empty())
                selectPivot(positions[f].data(), static_cast<int32_t>(positions[f].size()), sortie);
            Sortie &pret = prets[j];
            pret.segs = std::move(sortie.segs);
            pret.blocs = std::move(sortie.blocs);
            enAttente += static_cast<int64_t>(pret.blocs.size());
        },
        [&](size_t j) {
            Sortie &sortie = prets[j];
            // The group palette moves on once per pivot, as when each pivot was a group.
            Tgen(Base, nullptr, 0, nullptr);
            ecritSortie(sortie, Segs);
            enAttente -= static_cast<int64_t>(sortie.blocs.size());
            sortie = Sortie();
            if (counter == nbPivots / 100) {
                if (Gauge)
                    Gauge(0);
                counter = 0;
            }
            ++counter;
        },
        [annulation] { return Annulee(annulation); },
        [&] { return enAttente.load() < kBlocsEnAttente; });
}

// Appends a pivot's segments, each block written where its segment says.
void SegRep::ecritSortie(Sortie &sortie, std::vector<Segment> &out) {
    size_t debut = 0;
    for (Segment &s : sortie.segs) {
        s.PosLoc = m_octetsLoc;
        writeBlock(sortie.blocs.data() + debut, s.Frq);
        debut += static_cast<size_t>(s.Frq);
        out.push_back(std::move(s));
    }
}

std::vector<Segment> SegRep::CalcTgenSR(const Tgen &groupe, bool ranger) {
    std::vector<int32_t> positions = groupe.Occ;
    std::vector<Segment> found =
        SelSegRep(positions.data(), static_cast<int32_t>(positions.size()));
    if (ranger)
        Segs.insert(Segs.end(), found.begin(), found.end());
    return found;
}

std::vector<Segment> SegRep::SelSegRep(int32_t *positions, int32_t n) {
    std::vector<Segment> out;
    if (!Base || !positions || n <= 0)
        return out;
    const int32_t nbform = Base->Nbform();
    const int32_t nbitem = Base->Nbitem();
    auto pivotOf = [&](int32_t p) {
        int32_t c = p >= 0 && p < nbitem ? Base->Tnum(p) : -1;
        return c >= 0 && c < nbform ? c : INT32_MAX;
    };
    const int32_t first = pivotOf(positions[0]);
    bool single = first != INT32_MAX;
    for (int32_t i = 1; single && i < n; ++i)
        single = pivotOf(positions[i]) == first;
    Sortie sortie;
    if (single) {
        selectPivot(positions, n, sortie);
        ecritSortie(sortie, out);
        return out;
    }
    std::stable_sort(positions, positions + n,
                     [&](int32_t a, int32_t b) { return pivotOf(a) < pivotOf(b); });
    int32_t begin = 0;
    while (begin < n && pivotOf(positions[begin]) != INT32_MAX) {
        int32_t end = begin + 1;
        const int32_t code = pivotOf(positions[begin]);
        while (end < n && pivotOf(positions[end]) == code)
            ++end;
        sortie.segs.clear();
        sortie.blocs.clear();
        selectPivot(positions + begin, end - begin, sortie);
        ecritSortie(sortie, out);
        begin = end;
    }
    return out;
}

int32_t SegRep::litFenetre(int32_t position, int32_t &gauche, uint32_t *rangs) const {
    const int32_t *t = Base->TnumData().data();
    const int32_t nbform = Base->Nbform();
    const int32_t nbitem = Base->Nbitem();
    gauche = kMarqueVide;
    for (int32_t q = position - 1; q >= 0; --q) {
        const int32_t c = t[q];
        if (c >= 0 && c < nbform) {
            gauche = c;
            break;
        }
        if (isDelim(c))
            break;
    }
    // Every item is written to the next free slot, which moves on only past a form.
    const uint32_t *rangPlus = m_rangPlus.data();
    const auto taille = static_cast<uint32_t>(m_rangPlus.size());
    int32_t filled = 1;
    for (int32_t q = position; q < nbitem && filled <= kLongueurMaxSegment; ++q) {
        const auto c = static_cast<uint32_t>(t[q]);
        const uint32_t v = c < taille ? rangPlus[c] : 0;
        rangs[filled] = v;
        filled += v != 0;
    }
    for (int32_t k = filled; k <= kLongueurMaxSegment; ++k)
        rangs[k] = 0;
    return filled;
}

void SegRep::readWindow(int32_t position, Occurrence &occ) const {
    uint32_t rangs[kLongueurMaxSegment + 2];
    occ.position = position;
    litFenetre(position, occ.slot[0], rangs);
    for (int32_t k = 1; k <= kLongueurMaxSegment; ++k)
        occ.slot[k] = static_cast<int32_t>(rangs[k]) - 1;
}

void SegRep::LectSeg(Fenetre &fenetre, int32_t position) const {
    fenetre.fill(kMarqueVide);
    if (!Base || position < 0 || position >= Base->Nbitem())
        return;
    Occurrence occ;
    readWindow(position, occ);
    fenetre[0] = occ.slot[0];
    for (int32_t k = 1; k <= kLongueurMaxSegment; ++k)
        fenetre[static_cast<size_t>(k)] =
            occ.slot[k] == kRangVide ? kMarqueVide : m_rankToCode[static_cast<size_t>(occ.slot[k])];
}

void SegRep::selectPivot(int32_t *positions, int32_t n, Sortie &sortie) const {
    // Windows are read in text order and equal windows end up by position, as the blocks
    // are written.
    if (!std::is_sorted(positions, positions + n))
        std::sort(positions, positions + n);
    // Right-context order of the slots the grouping reads (slot 1, the pivot, is the same
    // for all); equal windows by position. Ranks shifted by one (an empty slot is 0) keep
    // their order; slots 2 to 11 are packed end to end, as many as fit in a key.
    const int bits = std::bit_width(static_cast<uint32_t>(Base->Nbform()) + 1);
    const int32_t dansCle = std::min<int32_t>(kLongueurMaxSegment - 1, kBitsCle / bits);
    const int32_t reste = 2 + dansCle; // the first slot outside the key
    const bool complet = reste > kLongueurMaxSegment;
    std::vector<Occurrence> &occs = sortie.occs;
    occs.resize(complet ? 0 : static_cast<size_t>(n));
    std::vector<Cle> &cles = sortie.cles;
    cles.resize(static_cast<size_t>(n));
    std::vector<int32_t> &origine = sortie.origine;
    origine.assign(positions, positions + n);
    // Windows lie far apart for most pivots: the text around the ones to read next is asked
    // for while this one is read, so that their cache misses overlap.
    const int32_t *t = Base->TnumData().data();
    const int32_t nbitem = Base->Nbitem();
    constexpr int32_t kAvance = 12;
    int32_t pivot = kRangVide;
    for (int32_t i = 0; i < n; ++i) {
        if (i + kAvance < n) {
            const int32_t p = positions[i + kAvance];
            if (p >= 4 && p + 28 < nbitem) {
                __builtin_prefetch(t + p - 4);
                __builtin_prefetch(t + p + 12);
            }
        }
        uint32_t rangs[kLongueurMaxSegment + 2];
        Cle &c = cles[static_cast<size_t>(i)];
        c = {{0, 0, 0}, i, kMarqueVide};
        litFenetre(positions[i], c.gauche, rangs);
        for (int32_t s = 2; s < reste; ++s)
            place(c.w, (s - 2) * bits, bits, rangs[s]);
        if (!complet) {
            Occurrence &o = occs[static_cast<size_t>(i)];
            o.position = positions[i];
            o.slot[0] = c.gauche;
            for (int32_t k = 1; k <= kLongueurMaxSegment; ++k)
                o.slot[k] = static_cast<int32_t>(rangs[k]) - 1;
        }
        if (i == 0)
            pivot = static_cast<int32_t>(rangs[1]) - 1;
    }
    if (complet) {
        sortie.tampon.resize(cles.size());
        trieRadix(cles.data(), sortie.tampon.data(), cles.size(), 0, (dansCle * bits + 7) / 8,
                  false);
    } else {
        std::sort(cles.begin(), cles.end(), [&](const Cle &x, const Cle &y) {
            for (int m = 0; m < 3; ++m)
                if (x.w[m] != y.w[m])
                    return x.w[m] < y.w[m];
            const Occurrence &a = occs[static_cast<size_t>(x.indice)];
            const Occurrence &b = occs[static_cast<size_t>(y.indice)];
            for (int32_t k = reste; k <= kLongueurMaxSegment; ++k)
                if (a.slot[k] != b.slot[k])
                    return a.slot[k] < b.slot[k];
            return x.indice < y.indice;
        });
    }
    for (int32_t i = 0; i < n; ++i)
        positions[i] = origine[static_cast<size_t>(cles[static_cast<size_t>(i)].indice)];
    // The first slot (from 2: slot 1 is the pivot) where two windows differ, or 12.
    auto premierEcart = [&](const Cle &x, const Cle &y) {
        for (int m = 0; m < 3; ++m)
            if (x.w[m] != y.w[m])
                return 2 + (m * 64 + std::countl_zero(x.w[m] ^ y.w[m])) / bits;
        int32_t k = reste;
        if (!complet) {
            const Occurrence &a = occs[static_cast<size_t>(x.indice)];
            const Occurrence &b = occs[static_cast<size_t>(y.indice)];
            while (k <= kLongueurMaxSegment && a.slot[k] == b.slot[k])
                ++k;
        }
        return k;
    };
    // The rank in slot s of a window.
    auto rang = [&](const Cle &c, int32_t s) {
        if (s == 1)
            return pivot;
        if (s < reste)
            return static_cast<int32_t>(extrait(c.w, (s - 2) * bits, bits)) - 1;
        return occs[static_cast<size_t>(c.indice)].slot[s];
    };
    // The first empty slot of a window: empty slots come last, and most windows have none.
    auto plein = [&](const Cle &c) {
        if (rang(c, kLongueurMaxSegment) != kRangVide)
            return kLongueurMaxSegment + 1;
        int32_t s = 2;
        while (rang(c, s) != kRangVide)
            ++s;
        return s;
    };

    int32_t count[kLongueurMaxSegment + 2] = {};
    int32_t start[kLongueurMaxSegment + 2] = {};
    int32_t left[kLongueurMaxSegment + 2];
    std::fill(std::begin(left), std::end(left), kMarqueVide);
    const Cle *w = &cles[0];
    int32_t pleinW = plein(*w);
    for (int32_t k = 1; k < pleinW; ++k) {
        count[k] = 1;
        start[k] = 0;
        left[k] = w->gauche;
    }
    auto edite = [&](int32_t j, int32_t idx, const Cle &prec, const Cle &cour, int32_t pleinCour) {
        const int32_t seuil = std::max(SeuilSeg, 1);
        for (int32_t k = j; k <= kLongueurMaxSegment; ++k) {
            const bool emit = k >= 2 && count[k] >= seuil &&
                              (k == kLongueurMaxSegment || count[k] != count[k + 1]) &&
                              left[k] == kMarqueVide;
            if (emit) {
                Segment s;
                s.Formes.resize(static_cast<size_t>(k));
                for (int32_t i = 1; i <= k; ++i)
                    s.Formes[static_cast<size_t>(i - 1)] =
                        m_rankToCode[static_cast<size_t>(rang(prec, i))];
                s.Frq = count[k];
                const size_t debut = sortie.blocs.size();
                sortie.blocs.insert(sortie.blocs.end(), positions + start[k],
                                    positions + start[k] + count[k]);
                trieBloc(sortie.blocs.data() + debut, static_cast<size_t>(count[k]), sortie.fusion,
                         sortie.bornes);
                sortie.segs.push_back(std::move(s));
            }
            if (k < pleinCour) {
                start[k] = idx;
                count[k] = 1;
                left[k] = cour.gauche;
            } else {
                start[k] = 0;
                count[k] = 0;
            }
        }
    };
    for (int32_t idx = 1; idx < n; ++idx) {
        const Cle *v = &cles[static_cast<size_t>(idx)];
        const int32_t pleinV = plein(*v);
        // The slots both windows share, up to the first empty one of the second.
        const int32_t j = std::min<int32_t>(premierEcart(*w, *v), pleinV);
        for (int32_t k = 1; k < j; ++k) {
            ++count[k];
            if (v->gauche != left[k])
                left[k] = kMarqueVide;
        }
        edite(j, idx, *w, *v, pleinV);
        w = v;
        pleinW = pleinV;
    }
    edite(1, n, *w, *w, pleinW);
}

void SegRep::writeBlock(const int32_t *positions, int32_t count) {
    if (!m_fluxLoc || std::ferror(m_fluxLoc))
        return;
    if (m_readSinceWrite) {
        std::fseek(m_fluxLoc, 0, SEEK_END);
        m_readSinceWrite = false;
    }
    m_block.assign(positions, positions + count); // writeInt32 may swap the bytes in place
    const size_t written = writeInt32(m_fluxLoc, m_block.data(), m_block.size());
    m_octetsLoc += static_cast<int64_t>(written) * 4;
}

std::vector<int32_t> SegRep::Formes(int32_t k) const {
    if (k < 0 || k >= NbSegments())
        return {};
    return Segs[static_cast<size_t>(k)].Formes;
}

int32_t SegRep::FrqSeg(int32_t k) const {
    return k >= 0 && k < NbSegments() ? Segs[static_cast<size_t>(k)].Frq : 0;
}

std::vector<int32_t> SegRep::LocOccSeg(int32_t k) const {
    std::vector<int32_t> positions;
    if (!m_fluxLoc || k < 0 || k >= NbSegments())
        return positions;
    const Segment &s = Segs[static_cast<size_t>(k)];
    // A job and the interface may read the store at once: one seek and read at a time.
    const std::lock_guard<std::mutex> verrou(m_lecture);
    m_readSinceWrite = true;
    if (fseeko(m_fluxLoc, static_cast<off_t>(s.PosLoc), SEEK_SET) != 0)
        return positions;
    positions.resize(static_cast<size_t>(std::max(s.Frq, 0)));
    positions.resize(readInt32(m_fluxLoc, positions.data(), positions.size()));
    return positions;
}

std::string SegRep::RetourneGraphie(int32_t k) const {
    std::string text;
    AjouteGraphie(k, text);
    return text;
}

void SegRep::AjouteGraphie(int32_t k, std::string &text) const {
    if (!Base || k < 0 || k >= NbSegments())
        return;
    for (int32_t form : Segs[static_cast<size_t>(k)].Formes) {
        text += Base->RetourneGraphie(form, false);
        text += ' ';
    }
}

int SegRep::ComparAlpha(const Segment &a, const Segment &b) const {
    const size_t common = std::min(a.Formes.size(), b.Formes.size());
    for (size_t i = 0; i < common; ++i) {
        const int32_t ra = Base->Lexg(a.Formes[i]), rb = Base->Lexg(b.Formes[i]);
        if (ra != rb)
            return ra < rb ? -1 : 1;
    }
    return a.Formes.size() < b.Formes.size() ? -1 : 1;
}

void SegRep::TriAlpha() {
    if (!Base)
        return;
    std::stable_sort(Segs.begin(), Segs.end(),
                     [this](const Segment &a, const Segment &b) { return ComparAlpha(a, b) < 0; });
}

} // namespace morvix
