// CalcSpecTot: the specificities of each ticked part in turn against all ticked parts, one
// PrimSpec result list per part, with a quick look-up of a code's coefficient in a part.
// Depends on PrimSpec and Partition.
#pragma once

#include "partitions/PrimSpec.h"

#include <cstddef>
#include <memory>
#include <span>
#include <vector>

namespace morvix {

class Annulation;

// A code's coefficient in a computed part (the index into NumParties()).
struct CoeffColonne {
    int32_t Colonne = 0;
    int32_t Coeff = 0;
};

class CalcSpecTot {
  public:
    // Computes everything: the computed parts are those ticked now, ascending; each one is
    // the target against all of them (divisor 1), giving the results PrimSpec would give
    // with `Selec` set to that part alone. The partition is only read. `progression` is
    // called a hundred times over the forms of all parts (with 0), then, when a segment
    // store is attached, a hundred times over the segments (with 1).
    // `annulation` is polled between parts: when it was raised, Annulee() is true and
    // there is no computed part. Parts are computed on `fils` threads (0: one per core), the
    // progress reported on this thread; the results are the same for any number.
    CalcSpecTot(const Partition &partition, ProgressionSpec progression,
                const Annulation *annulation = nullptr, size_t fils = 0);

    bool Annulee() const { return m_annulee; }

    // Coefficient of the code in the i-th computed part (i indexes NumParties(), not the
    // partition's parts); 0 when the code has no result there or i is out of range.
    int32_t CoeffPartie(int32_t code, int32_t i) const;
    // The code's non-zero coefficients by ascending computed part; empty for a code without
    // any.
    std::span<const CoeffColonne> CoeffsCode(int32_t code) const;

    int32_t NbParties() const { return static_cast<int32_t>(m_numParties.size()); }
    // Partition part numbers of the computed parts, ascending.
    const std::vector<int32_t> &NumParties() const { return m_numParties; }
    // The i-th computed part's results.
    const PrimSpec &Spec(int32_t i) const { return *m_specs[static_cast<size_t>(i)]; }
    const Partition &LaPartition() const { return *m_partition; }

  private:
    void calcule(const Annulation *annulation);
    // Row of a form or segment code in m_debutLigne, or -1.
    int32_t ligne(int32_t code) const;

    ProgressionSpec m_progression;
    std::vector<std::unique_ptr<PrimSpec>> m_specs;
    const Partition *m_partition;
    std::vector<int32_t> m_numParties;
    bool m_annulee = false;
    size_t m_fils = 1;
    // Rows: the forms by code, then the segments (code m_premierSegment + k); the non-zero
    // coefficients of row l are m_coeffs[m_debutLigne[l] .. m_debutLigne[l + 1]).
    int32_t m_nbform = 0;
    int32_t m_premierSegment = 0;
    std::vector<int64_t> m_debutLigne;
    std::vector<CoeffColonne> m_coeffs;
};

} // namespace morvix
