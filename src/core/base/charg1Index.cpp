// charg1's occurrence index kept beside the base (IndexOccurrences.h): mapping it, checking
// it, writing it after a loading that built the index in memory.
#include "base/charg1.h"

#include "util/ParallelRun.h"
#include "util/SafeFiles.h"

#include <algorithm>
#include <atomic>
#include <ctime>
#include <new>
#include <unistd.h>

namespace morvix {

namespace {

// The slices a pass over the text is cut into: one per core on a large base.
std::vector<std::pair<int32_t, int32_t>> tranchesTexte(int32_t nbitem, size_t voulues) {
    constexpr int32_t kMinItemsPerSlice = 1 << 19;
    const size_t n =
        voulues > 0
            ? std::clamp<size_t>(voulues, 1, std::clamp<size_t>(static_cast<size_t>(nbitem), 1, 64))
            : std::clamp<size_t>(static_cast<size_t>(nbitem / kMinItemsPerSlice), 1,
                                 usefulThreads());
    std::vector<std::pair<int32_t, int32_t>> tranches(n);
    for (size_t k = 0; k < n; ++k)
        tranches[k] = {static_cast<int32_t>(int64_t{nbitem} * static_cast<int64_t>(k) /
                                            static_cast<int64_t>(n)),
                       static_cast<int32_t>(int64_t{nbitem} * static_cast<int64_t>(k + 1) /
                                            static_cast<int64_t>(n))};
    return tranches;
}

int64_t maintenantNs() {
    timespec t{};
    ::clock_gettime(CLOCK_REALTIME, &t);
    return int64_t{t.tv_sec} * 1'000'000'000 + t.tv_nsec;
}

} // namespace

// What ties an index to the files just loaded; false when the .num cannot be identified.
bool charg1::sourceIndex(SourceIndex &source) const {
    if (!sourceDuNum(m_fdNum, source))
        return false;
    source.dicHache = m_dicHache;
    source.dicTaille = m_dicTaille;
    source.nbitem = m_nbitem;
    source.nbart = m_nbart;
    source.limd = m_limd;
    return true;
}

// Maps NAME.idx when it was built from these very files; its text is checked (codes in
// range, sums) and its article starts against the dictionary, with the progress calls of a
// reading of the .num. Absent for anything that makes it unusable: the caller builds anew.
charg1::Index charg1::ouvreIndex() {
    if (m_fdIdx < 0 || m_fdNum < 0)
        return Index::Absent;
    SourceIndex source;
    if (!sourceIndex(source))
        return Index::Absent;
    const EnteteIndex &entete = m_enteteIdx;
    if (!(source == entete.source))
        return Index::Absent;
    if (entete.recent()) {
        if (!sommeNumConcorde(entete.sommeNum))
            return Index::Absent;
        // Checked now that any change to the .num would carry a later time stamp.
        EnteteIndex verifie = entete;
        verifie.construitNs = maintenantNs();
        if (!verifie.recent())
            reecritEnteteIndex(cheminIndex(), m_fdIdx, verifie);
    }
    auto projection = std::make_unique<ProjectionIndex>();
    if (!projection->projette(m_fdIdx, entete))
        return Index::Absent;
    const auto tranches = tranchesTexte(m_nbitem, m_tranches);
    std::vector<SommeMots> sommes(tranches.size());
    std::atomic<bool> fautif{false};
    std::atomic<int64_t> progress{0};
    const int32_t *const texte = projection->texte();
    const auto nbart = static_cast<uint32_t>(m_nbart);
    const auto premiereFin = static_cast<uint32_t>(m_limd + 2);
    const auto nbLignes = static_cast<uint32_t>(entete.nbLignes);
    runInParallel(
        tranches.size(),
        [&](size_t k) {
            constexpr int32_t kBloc = 1 << 16;
            for (int32_t p = tranches[k].first; p < tranches[k].second; p += kBloc) {
                if (fautif.load(std::memory_order_relaxed) || annulee())
                    return;
                const int32_t n = std::min(kBloc, tranches[k].second - p);
                // Branch-free, so that the check vectorises.
                uint32_t horsCode = 0;
                for (int32_t j = 0; j < n; ++j) {
                    const auto v = static_cast<uint32_t>(texte[p + j]);
                    horsCode |= static_cast<uint32_t>(v >= nbart) &
                                static_cast<uint32_t>(v - premiereFin >= nbLignes);
                }
                sommes[k].ajoute(texte + p, static_cast<size_t>(n));
                if (horsCode != 0)
                    fautif.store(true, std::memory_order_relaxed);
                progress.fetch_add(n, std::memory_order_relaxed);
            }
        },
        &progress, m_nbitem, appelsJauge(m_nbitem), [this](int32_t) { gaugeStep(1); });
    if (annulee())
        return Index::Annule;
    SommeMots somme;
    for (const SommeMots &t : sommes)
        somme.joint(t);
    if (fautif.load() || !(somme == entete.sommeTexte))
        return Index::Absent;
    // Each article's slots must be its dictionary frequency, one after another.
    const int32_t *debuts = projection->debuts();
    if (debuts[0] != 0 || debuts[m_nbart] != entete.nbPositions)
        return Index::Absent;
    for (int32_t c = 0; c < m_nbart; ++c)
        if (int64_t{debuts[c + 1]} - debuts[c] != m_lexm[static_cast<size_t>(c)].frq)
            return Index::Absent;
    try {
        m_occVerifie.reset(new std::atomic<uint8_t>[static_cast<size_t>(m_nbart) + 1]);
    } catch (const std::bad_alloc &) {
        return Index::Absent;
    }
    for (int32_t c = 0; c <= m_nbart; ++c)
        m_occVerifie[static_cast<size_t>(c)].store(0, std::memory_order_relaxed);
    m_idIndex = fileIdOf(m_fdIdx);
    m_tnum.reset(); // reserved, never touched
    m_texte = texte;
    m_nbLignes = static_cast<int32_t>(entete.nbLignes);
    m_vueProjetee = {debuts, projection->positions()};
    m_projection = std::move(projection);
    m_vue.store(&m_vueProjetee, std::memory_order_release);
    return Index::Ouvert;
}

// The .num read again and summed, for an index built just after it was written.
bool charg1::sommeNumConcorde(const SommeMots &attendue) const {
    const auto tranches = tranchesTexte(m_nbitem, m_tranches);
    std::vector<SommeMots> sommes(tranches.size());
    std::atomic<bool> echec{false};
    const int fd = m_fdNum;
    runInParallel(tranches.size(), [&](size_t k) {
        constexpr int32_t kBloc = 1 << 16;
        std::vector<int32_t> bloc(static_cast<size_t>(kBloc));
        for (int32_t p = tranches[k].first; p < tranches[k].second && !echec.load(); p += kBloc) {
            const int32_t n = std::min(kBloc, tranches[k].second - p);
            if (readAt(fd, bloc.data(), static_cast<size_t>(n) * 4, int64_t{p} * 4) !=
                int64_t{n} * 4) {
                echec.store(true);
                return;
            }
            sommes[k].ajoute(bloc.data(), static_cast<size_t>(n));
        }
    });
    SommeMots somme;
    for (const SommeMots &t : sommes)
        somme.joint(t);
    return !echec.load() && somme == attendue;
}

// Keeps the index just built beside the base; nothing is said when the folder refuses it.
void charg1::persisteIndex(const SommeMots &sommeNum, const SommeMots &sommeTexte) const {
    if (!m_indexDisque || m_fdNum < 0)
        return;
    EnteteIndex entete;
    if (!sourceIndex(entete.source))
        return;
    entete.nbLignes = m_nbLignes;
    entete.nbPositions = m_occStart.back();
    entete.construitNs = maintenantNs();
    entete.sommeNum = sommeNum;
    entete.sommeTexte = sommeTexte;
    ecritIndex(cheminIndex(), entete, m_texte, m_occStart.data(), m_occPos.get());
}

// The mapped positions of an article, checked before their first use: ascending, in the
// text, and each holding the article.
bool charg1::verifieOccurrences(int32_t code, const int32_t *debut, const int32_t *fin) const {
    int32_t avant = -1;
    for (const int32_t *p = debut; p < fin; ++p) {
        if (*p <= avant || *p >= m_nbitem || m_texte[*p] != code)
            return false;
        avant = *p;
    }
    return true;
}

// A damaged index is never read again: this base goes on with one built in memory, and the
// file is removed (when it is still the one mapped) so that the next loading rebuilds it.
void charg1::abandonneIndex() const {
    if (m_idIndex && fileId(cheminIndex(), false) == m_idIndex)
        ::unlink(cheminIndex().c_str());
}

} // namespace morvix
