#include "partitions/TableauSpecTot.h"

#include "base/SegmentStore.h"
#include "base/charg1.h"
#include "partitions/CalcSpecTot.h"
#include "partitions/Partition.h"
#include "util/ParallelRun.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

namespace morvix {

namespace {

// A growing byte buffer written through a pointer: rows are long (four bytes or more per
// part) and made of short pieces.
class Tampon {
  public:
    void vide() { m_taille = 0; }
    std::string_view texte() const { return {m_octets.get(), m_taille}; }
    // Room for `n` more bytes; the returned pointer is valid until the next call.
    char *reserve(size_t n) {
        if (m_taille + n > m_capacite) {
            const size_t capacite = std::max(m_taille + n, 2 * m_capacite);
            auto octets = std::make_unique<char[]>(capacite);
            if (m_taille > 0)
                std::memcpy(octets.get(), m_octets.get(), m_taille);
            m_octets = std::move(octets);
            m_capacite = capacite;
        }
        return m_octets.get() + m_taille;
    }
    void avance(size_t n) { m_taille += n; }
    void ajoute(std::string_view s) {
        std::memcpy(reserve(s.size()), s.data(), s.size());
        m_taille += s.size();
    }

  private:
    std::unique_ptr<char[]> m_octets;
    size_t m_taille = 0, m_capacite = 0;
};

// Writes "\t<f>\t<coeff>" at `p`; returns the end.
char *cellule(char *p, int32_t f, int32_t coeff) {
    *p++ = '\t';
    p = std::to_chars(p, p + 11, f).ptr;
    *p++ = '\t';
    return std::to_chars(p, p + 11, coeff).ptr;
}

constexpr size_t kOctetsCellule = 24; // "\t" + int32 + "\t" + int32

} // namespace

bool EcritTableauSpecTot(const CalcSpecTot &tot,
                         const std::function<std::string(std::string_view)> &texte,
                         const std::function<bool(std::string_view)> &ecrit, size_t fils) {
    const Partition &p = tot.LaPartition();
    const charg1 &base = p.Base();
    const std::vector<int32_t> &numParties = tot.NumParties();
    const size_t np = numParties.size();

    std::string entete = "graphie\tF";
    for (int32_t q : numParties) {
        const std::string label = texte(p.Libelle(q));
        entete += '\t';
        entete += label;
        entete += " f\t";
        entete += label;
        entete += " coeff";
    }
    entete += '\n';
    if (!ecrit(entete))
        return false;

    // Most cells of a form are 0 and 0 (a form absent from a part has no coefficient there):
    // a row is written from its non-zero frequencies and coefficients, both by ascending
    // part, the cells between them copied from a row of zeros.
    std::vector<int32_t> colonne(static_cast<size_t>(p.NbParties), -1);
    for (size_t i = 0; i < np; ++i)
        colonne[static_cast<size_t>(numParties[i])] = static_cast<int32_t>(i);
    std::string zeros;
    for (size_t i = 0; i < np; ++i)
        zeros += "\t0\t0";
    const SegmentStore *store = base.SegmentStoreAttache();
    const int32_t nbform = base.Nbform();
    const int32_t nbLignes = nbform + (store ? store->NbSegments() : 0);
    auto ligne = [&](int32_t l, std::vector<FrqNonNulle> &autres, Tampon &t) {
        const bool forme = l < nbform;
        const int32_t code = forme ? l : base.Nbart() + 1 + (l - nbform);
        const int32_t F = forme ? base.RetourneFrq(l) : store->FrqSeg(l - nbform);
        std::span<const FrqNonNulle> frq;
        if (forme) {
            frq = p.LigneForme(code);
        } else {
            p.FrqPartiesNonNulles(code, autres);
            frq = autres;
        }
        t.ajoute(texte(base.RetourneGraphie(code, false)));
        char *d = t.reserve(13 + np * kOctetsCellule);
        char *c = d;
        *c++ = '\t';
        c = std::to_chars(c, c + 11, F).ptr;
        const std::span<const CoeffColonne> coeffs = tot.CoeffsCode(code);
        auto f = frq.begin();
        auto k = coeffs.begin();
        size_t suivante = 0; // the next column to write
        for (;;) {
            while (f != frq.end() && colonne[static_cast<size_t>(f->Indice)] < 0)
                ++f;
            const int32_t colF = f != frq.end() ? colonne[static_cast<size_t>(f->Indice)] : -1;
            const int32_t colK = k != coeffs.end() ? k->Colonne : -1;
            if (colF < 0 && colK < 0)
                break;
            const int32_t i = colF < 0 ? colK : colK < 0 ? colF : std::min(colF, colK);
            const size_t z = (static_cast<size_t>(i) - suivante) * 4;
            std::memcpy(c, zeros.data(), z);
            c += z;
            c = cellule(c, i == colF ? (f++)->Frq : 0, i == colK ? (k++)->Coeff : 0);
            suivante = static_cast<size_t>(i) + 1;
        }
        const size_t z = (np - suivante) * 4;
        std::memcpy(c, zeros.data(), z);
        c += z;
        *c++ = '\n';
        t.avance(static_cast<size_t>(c - d));
    };

    // Blocks of whole rows of about 512 kB, formatted ahead on the threads into buffers used
    // over again, and written here in order; a bounded number of blocks waits. Measured on
    // 8 446 parts: blocks of a megabyte doubled the system time of writing to a file (the
    // kernel copies a block the other core wrote), blocks of 128 kB cost more in hand-overs.
    fils = threadsFor(fils);
    constexpr size_t kOctetsBloc = size_t{1} << 19;
    const auto parBloc =
        static_cast<int32_t>(std::max<size_t>(1, kOctetsBloc / (32 + np * kOctetsCellule / 4)));
    const size_t nbBlocs = (static_cast<size_t>(nbLignes) + static_cast<size_t>(parBloc) - 1) /
                           static_cast<size_t>(parBloc);
    std::vector<std::unique_ptr<Tampon>> blocs(nbBlocs), libres;
    std::mutex verrou;
    std::atomic<size_t> enAttente{0};
    std::vector<std::vector<FrqNonNulle>> autres(fils);
    bool refuse = false;
    runInOrder(
        nbBlocs, fils,
        [&](size_t b, size_t fil) {
            std::unique_ptr<Tampon> t;
            {
                std::lock_guard<std::mutex> l(verrou);
                if (!libres.empty()) {
                    t = std::move(libres.back());
                    libres.pop_back();
                }
            }
            if (!t)
                t = std::make_unique<Tampon>();
            t->vide();
            const auto debut = static_cast<int32_t>(b) * parBloc;
            const int32_t fin = std::min(nbLignes, debut + parBloc);
            for (int32_t l = debut; l < fin; ++l)
                ligne(l, autres[fil], *t);
            blocs[b] = std::move(t);
            ++enAttente;
        },
        [&](size_t b) {
            refuse = !ecrit(blocs[b]->texte());
            std::lock_guard<std::mutex> l(verrou);
            libres.push_back(std::move(blocs[b]));
            --enAttente;
        },
        [&] { return refuse; }, [&] { return enAttente.load() < 2 * fils; });
    return !refuse;
}

} // namespace morvix
