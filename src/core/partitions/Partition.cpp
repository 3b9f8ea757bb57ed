/*
 * Builds a partition entirely in the constructor and answers frequency queries on it afterwards.
 * Construction finds the key's tags on parallel slices of the text and turns them, in text order,
 * into spans. Each span gets a part index: the rank of its tag's content among the distinct
 * contents. Each part's forms are then counted on a thread pool, and the non-zero cells are stored
 * twice, as rows by form and as columns by part. Queries on graphical forms read those cells.
 * Queries on other codes fetch their positions from the base and place them among the spans by
 * binary search or merge, relying on the sentinel span whose start is the text's end.
 */
#include "partitions/Partition.h"

#include "base/charg1.h"
#include "util/ParallelRun.h"

#include <algorithm>
#include <atomic>
#include <numeric>

namespace morvix {

Partition::Partition(const charg1 &base, int32_t cle, size_t fils) : Cle(cle), m_base(&base) {
    construit(fils);
}

void Partition::construit(size_t fils) {
    const charg1 &b = *m_base;
    const int32_t nbitem = b.Nbitem();
    const int32_t nbform = b.Nbform();
    const int32_t *t = b.TnumData().data();

    // A large text is read on every core: its slices for the tags, its parts for the counts.
    constexpr int32_t kItemsParFil = 1 << 20;
    // An explicit count is capped at 64. With 0, a text of 5,000,000 items gives 5,000,000 / 2^20
    // = 4 threads, bounded by usefulThreads and never below 1.
    fils = fils > 0
               ? std::min<size_t>(fils, 64)
               : std::clamp<size_t>(static_cast<size_t>(nbitem / kItemsParFil), 1, usefulThreads());

    // Tags of the key: the span starts and their key contents, in text order. A key type on
    // the last item (no content after it) opens no span.
    std::vector<std::vector<int32_t>> balises(fils);
    runInParallel(fils, [&](size_t k) {
        // The bounds are computed in 64 bits so nbitem * k cannot overflow. With nbitem 10 and 3
        // threads the slices are [0,3), [3,6) and [6,10).
        const auto debut = static_cast<int32_t>(int64_t{nbitem} * static_cast<int64_t>(k) /
                                                static_cast<int64_t>(fils));
        const auto fin = static_cast<int32_t>(int64_t{nbitem} * static_cast<int64_t>(k + 1) /
                                              static_cast<int64_t>(fils));
        // Blocks without a tag are passed over by a comparison that vectorises.
        constexpr int32_t kBloc = 256;
        // The last item is left out because a tag there would have no content at t[i + 1].
        const int32_t fin1 = std::min(fin, nbitem - 1);
        for (int32_t b = debut; b < fin1; b += kBloc) {
            const int32_t n = std::min(kBloc, fin1 - b);
            // OR-ing the comparisons without a branch lets the block test vectorise; only blocks
            // with a hit are scanned again for positions.
            uint32_t trouve = 0;
            for (int32_t j = 0; j < n; ++j)
                trouve |= static_cast<uint32_t>(t[b + j] == Cle);
            if (trouve != 0)
                for (int32_t i = b; i < b + n; ++i)
                    if (t[i] == Cle)
                        balises[k].push_back(i);
        }
    });
    // Slices are read in ascending k, so concatenating them keeps the tags in text order.
    std::vector<int32_t> contenus;
    for (const std::vector<int32_t> &b : balises)
        for (int32_t i : b) {
            contenus.push_back(t[i + 1]);
            // The span starts after the tag and its content item. Its part is filled in once the
            // contents are ranked.
            Tranches.push_back({0, i + 2, 0});
        }
    // Contents {7, 3, 7} give Valeurs {3, 7}, so the three spans get parts 1, 0 and 1.
    Valeurs = contenus;
    std::sort(Valeurs.begin(), Valeurs.end());
    Valeurs.erase(std::unique(Valeurs.begin(), Valeurs.end()), Valeurs.end());
    NbParties = static_cast<int32_t>(Valeurs.size());
    NbTranches = static_cast<int32_t>(Tranches.size());
    for (size_t s = 0; s < Tranches.size(); ++s)
        Tranches[s].Partie = static_cast<int32_t>(
            std::lower_bound(Valeurs.begin(), Valeurs.end(), contenus[s]) - Valeurs.begin());
    // This sentinel makes Tranches[s + 1].Debut the end of every span, the last one included.
    Tranches.push_back({NbParties + 1, nbitem, 0});

    const auto np = static_cast<size_t>(NbParties);
    const auto nf = static_cast<size_t>(nbform);
    Taille.assign(np, 0);
    NbFormes.assign(np, 0);
    NbHapax.assign(np, 0);
    FmaxPartie.assign(np, 0);
    FormeFmax.assign(np, 0);
    Cochee.assign(np, true);
    Selec.assign(np, false);
    Couleurs.assign(np, kCouleurPartieDefaut);
    m_debutLigne.assign(nf + 1, 0);
    m_debutColonne.assign(np + 1, 0);
    m_lignes.clear();
    m_colonnes.clear();
    // With no parts, every row offset is 0, so LigneForme returns an empty span for any form.
    if (NbParties == 0)
        return;

    // Count one part at a time into a column of the size of the dictionary, which stays in
    // cache, and keep its non-zero cells (in order of first occurrence). Threads take the
    // parts in turn, the longest first. The text before the first tag belongs to the first
    // span.
    std::vector<std::vector<int32_t>> tranchesDePartie(np);
    std::vector<int64_t> longueur(np, 0);
    for (int32_t s = 0; s < NbTranches; ++s) {
        const auto q = static_cast<size_t>(Tranches[static_cast<size_t>(s)].Partie);
        tranchesDePartie[q].push_back(s);
        // Span 0 is measured from position 0 because it also holds the text before the first tag.
        longueur[q] += Tranches[static_cast<size_t>(s) + 1].Debut -
                       (s == 0 ? 0 : Tranches[static_cast<size_t>(s)].Debut);
    }
    std::vector<size_t> ordre(np);
    std::iota(ordre.begin(), ordre.end(), size_t{0});
    // Handing out the longest parts first keeps a long part from starting last while other threads
    // sit idle. The stable sort keeps equal lengths in index order.
    std::stable_sort(ordre.begin(), ordre.end(),
                     [&](size_t a, size_t b) { return longueur[a] > longueur[b]; });
    std::vector<std::vector<FrqNonNulle>> colonnes(np);
    std::atomic<size_t> prochaine{0};
    // Each thread owns a zeroed column as long as the dictionary. The atomic counter hands each
    // part to exactly one thread, so each part's outputs are written by that thread alone.
    runInParallel(std::min(fils, np), [&](size_t) {
        std::vector<int32_t> colonne(nf, 0);
        std::vector<int32_t> touchees;
        for (size_t x; (x = prochaine.fetch_add(1, std::memory_order_relaxed)) < np;) {
            const size_t q = ordre[x];
            int32_t taille = 0;
            touchees.clear();
            for (int32_t s : tranchesDePartie[q]) {
                const int32_t debut = s == 0 ? 0 : Tranches[static_cast<size_t>(s)].Debut;
                const int32_t fin = Tranches[static_cast<size_t>(s) + 1].Debut;
                for (int32_t p = debut; p < fin; ++p) {
                    const int32_t c = t[p];
                    // The unsigned cast turns negative codes into large values, so one comparison
                    // drops them along with codes at or above nbform.
                    if (static_cast<uint32_t>(c) < static_cast<uint32_t>(nbform)) {
                        ++taille;
                        // The first increment of a cell records its code, so only touched cells
                        // are visited and reset afterwards.
                        if (colonne[static_cast<size_t>(c)]++ == 0)
                            touchees.push_back(c);
                    }
                }
            }
            int32_t hapax = 0, fmax = 0, formeFmax = 0;
            std::vector<FrqNonNulle> &cellules = colonnes[q];
            cellules.reserve(touchees.size());
            for (int32_t c : touchees) {
                int32_t &f = colonne[static_cast<size_t>(c)];
                cellules.push_back({c, f});
                hapax += f == 1;
                // Cells arrive in order of first occurrence, so ties go to the lower code to keep
                // the result independent of that order. With codes 9 and then 4, both at frequency
                // 5, FormeFmax is 4.
                if (f > fmax || (f == fmax && c < formeFmax)) {
                    fmax = f;
                    formeFmax = c;
                }
                // Resetting only the touched cells leaves the column all zeros for the thread's
                // next part.
                f = 0;
            }
            Taille[q] = taille;
            NbFormes[q] = static_cast<int32_t>(touchees.size());
            NbHapax[q] = hapax;
            FmaxPartie[q] = fmax;
            FormeFmax[q] = formeFmax;
        }
    });

    // Rows: the columns scattered part after part, so each row comes by ascending part. The
    // columns are then rewritten from the rows, form after form, into ascending codes.
    for (size_t q = 0; q < np; ++q) {
        m_debutColonne[q + 1] = m_debutColonne[q] + static_cast<int64_t>(colonnes[q].size());
        for (const FrqNonNulle &cell : colonnes[q])
            ++m_debutLigne[static_cast<size_t>(cell.Indice) + 1];
    }
    for (size_t c = 0; c < nf; ++c)
        m_debutLigne[c + 1] += m_debutLigne[c];
    m_lignes.resize(static_cast<size_t>(m_debutLigne[nf]));
    // `suivante` holds each row's next free slot. Since parts are scattered in ascending order,
    // every row ends up sorted by part.
    std::vector<int64_t> suivante(m_debutLigne.begin(), m_debutLigne.end() - 1);
    for (size_t q = 0; q < np; ++q) {
        for (const FrqNonNulle &cell : colonnes[q])
            m_lignes[static_cast<size_t>(suivante[static_cast<size_t>(cell.Indice)]++)] = {
                static_cast<int32_t>(q), cell.Frq};
        // Swapping with an empty vector releases the column's memory as soon as it has been
        // scattered.
        std::vector<FrqNonNulle>().swap(colonnes[q]);
    }
    m_colonnes.resize(m_lignes.size());
    suivante.assign(m_debutColonne.begin(), m_debutColonne.end() - 1);
    // Reading the rows form after form puts each rebuilt column in ascending code order, unlike
    // the first-occurrence order of the counted columns.
    for (size_t c = 0; c < nf; ++c)
        for (int64_t x = m_debutLigne[c]; x < m_debutLigne[c + 1]; ++x) {
            const FrqNonNulle cell = m_lignes[static_cast<size_t>(x)];
            m_colonnes[static_cast<size_t>(suivante[static_cast<size_t>(cell.Indice)]++)] = {
                static_cast<int32_t>(c), cell.Frq};
        }
}

int32_t Partition::Frq(int32_t code, int32_t part) const {
    const std::span<const FrqNonNulle> ligne = LigneForme(code);
    // A row is sorted by part, so a binary search finds the cell; an absent part gives 0.
    auto it = std::lower_bound(ligne.begin(), ligne.end(), part,
                               [](const FrqNonNulle &c, int32_t q) { return c.Indice < q; });
    return it != ligne.end() && it->Indice == part ? it->Frq : 0;
}

int32_t Partition::TrancheDePos(int32_t position) const {
    if (position < 0 || position >= m_base->Nbitem() || NbTranches == 0)
        return -1;
    // The span is the number of later spans starting at or before the position.
    auto first = Tranches.begin() + 1;
    auto last = Tranches.begin() + NbTranches + 1;
    auto it = std::upper_bound(first, last, position,
                               [](int32_t p, const Tranche &tr) { return p < tr.Debut; });
    auto s = static_cast<int32_t>(it - first);
    return s < NbTranches ? s : -1;
}

int32_t Partition::PartieDePos(int32_t position) const {
    int32_t s = TrancheDePos(position);
    return s < 0 ? -1 : Tranches[static_cast<size_t>(s)].Partie;
}

int32_t Partition::NbOccTranche(const int32_t *positions, int32_t n, int32_t span) const {
    if (span < 0 || span >= NbTranches || n <= 0)
        return 0;
    const int32_t *end = positions + n;
    // Span 0 is counted from its own start here, not from 0, so positions before the first tag
    // fall in no span.
    const int32_t *lo = std::lower_bound(positions, end, Tranches[static_cast<size_t>(span)].Debut);
    const int32_t *hi = std::lower_bound(lo, end, Tranches[static_cast<size_t>(span) + 1].Debut);
    return static_cast<int32_t>(hi - lo);
}

void Partition::FrqPositionsParties(const int32_t *positions, int32_t n, int32_t *out) const {
    std::fill(out, out + NbParties, 0);
    if (n <= 0 || NbTranches == 0)
        return;
    // With fewer positions than spans, a binary search per position costs less than walking every
    // span.
    if (n < NbTranches) {
        // Few positions: find the span of each one.
        for (int32_t i = 0; i < n; ++i) {
            const int32_t p = positions[i];
            if (p < Tranches[0].Debut)
                continue;
            int32_t s = TrancheDePos(p);
            if (s >= 0)
                ++out[Tranches[static_cast<size_t>(s)].Partie];
        }
        return;
    }
    // Many positions: merge them with the spans.
    int32_t i = 0;
    while (i < n && positions[i] < Tranches[0].Debut)
        ++i;
    // A single forward walk pairs the ascending positions with consecutive spans, and the walk
    // stops once the positions run out.
    for (int32_t s = 0; s < NbTranches && i < n; ++s) {
        const int32_t fin = Tranches[static_cast<size_t>(s) + 1].Debut;
        int32_t compte = 0;
        while (i < n && positions[i] < fin) {
            ++compte;
            ++i;
        }
        out[Tranches[static_cast<size_t>(s)].Partie] += compte;
    }
}

int32_t Partition::FrqGroupePartie(const int32_t *occ, int32_t n, int32_t part) const {
    if (part < 0 || part >= NbParties || n <= 0)
        return 0;
    int32_t total = 0;
    // A part can own many spans; each span costs two binary searches over the positions.
    for (int32_t s = 0; s < NbTranches; ++s)
        if (Tranches[static_cast<size_t>(s)].Partie == part)
            total += NbOccTranche(occ, n, s);
    return total;
}

int32_t Partition::FrqPartie(int32_t code, int32_t part) const {
    if (part < 0 || part >= NbParties)
        return 0;
    if (code >= 0 && code < m_base->Nbform())
        return Frq(code, part);
    // Codes other than graphical forms have no stored cells, so their positions are fetched from
    // the base and counted over the spans.
    std::vector<int32_t> occ = m_base->LocOccFor(code);
    return FrqGroupePartie(occ.data(), static_cast<int32_t>(occ.size()), part);
}

void Partition::FrqParties(int32_t code, int32_t *out) const {
    if (code >= 0 && code < m_base->Nbform()) {
        std::fill(out, out + NbParties, 0);
        for (const FrqNonNulle &c : LigneForme(code))
            out[c.Indice] = c.Frq;
        return;
    }
    std::vector<int32_t> occ = m_base->LocOccFor(code);
    FrqPositionsParties(occ.data(), static_cast<int32_t>(occ.size()), out);
}

void Partition::FrqPartiesNonNulles(int32_t code, std::vector<FrqNonNulle> &out) const {
    out.clear();
    if (code >= 0 && code < m_base->Nbform()) {
        const std::span<const FrqNonNulle> ligne = LigneForme(code);
        out.assign(ligne.begin(), ligne.end());
        return;
    }
    if (NbTranches == 0)
        return;
    const std::vector<int32_t> occ = m_base->LocOccFor(code);
    // Positions are ascending, so are their spans: count span by span, then merge the spans
    // of one part.
    int32_t s = -1, fin = 0;
    for (int32_t p : occ) {
        if (p < Tranches[0].Debut)
            continue;
        // A new span is looked up only once a position passes the current span's end. Each run of
        // positions in one span thus becomes one cell.
        if (s < 0 || p >= fin) {
            s = TrancheDePos(p);
            if (s < 0)
                break;
            fin = Tranches[static_cast<size_t>(s) + 1].Debut;
            out.push_back({Tranches[static_cast<size_t>(s)].Partie, 0});
        }
        ++out.back().Frq;
    }
    // The cells of one part can come from several spans. Sorting them by part and summing
    // neighbours merges them: spans of parts 1, 0, 1 with counts 2 and 1 in the two part-1 spans
    // give the single cell (1, 3).
    std::sort(out.begin(), out.end(),
              [](const FrqNonNulle &a, const FrqNonNulle &b) { return a.Indice < b.Indice; });
    size_t n = 0;
    for (size_t x = 0; x < out.size(); ++x) {
        if (n > 0 && out[n - 1].Indice == out[x].Indice)
            out[n - 1].Frq += out[x].Frq;
        else
            out[n++] = out[x];
    }
    out.resize(n);
}

std::vector<int32_t> Partition::FrqParties(int32_t code) const {
    std::vector<int32_t> out(static_cast<size_t>(NbParties));
    FrqParties(code, out.data());
    return out;
}

void Partition::RepereTranches(const int32_t *occ, int32_t n) {
    int32_t i = 0;
    for (int32_t s = 0; s < NbTranches; ++s) {
        const int32_t debut = Tranches[static_cast<size_t>(s)].Debut;
        // The index only moves forward, so all spans are marked in one pass over the positions.
        while (i < n && occ[i] < debut)
            ++i;
        if (i < n)
            Tranches[static_cast<size_t>(s)].PremOcc = i;
    }
    // max keeps the sentinel at 0 when n is negative.
    Tranches[static_cast<size_t>(NbTranches)].PremOcc = std::max(n, 0);
}

const char *Partition::Libelle(int32_t part) const {
    if (part < 0 || part >= NbParties)
        return "";
    return m_base->RetourneGraphie(Valeurs[static_cast<size_t>(part)], false);
}

int32_t Partition::IndexLibelle(std::string_view label) const {
    // The first part whose label matches is returned.
    for (int32_t q = 0; q < NbParties; ++q)
        if (label == Libelle(q))
            return q;
    return -1;
}

int64_t Partition::TailleTotale() const {
    // The sum is kept in 64 bits because adding many 32-bit sizes could overflow.
    return std::accumulate(Taille.begin(), Taille.end(), int64_t{0});
}

int32_t Partition::CodeCle(const charg1 &base, std::string_view graphy) {
    // Key type codes are taken to follow the forms and the Nbartponct codes, Nbcle of them; each
    // is compared by graphy in turn.
    const int32_t first = base.Nbform() + base.Nbartponct();
    for (int32_t c = first; c < first + base.Nbcle(); ++c)
        if (graphy == base.RetourneGraphie(c, false))
            return c;
    return -1;
}

} // namespace morvix
