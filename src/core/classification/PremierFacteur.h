// The first factor of the correspondence analysis of a restricted presence table, by a
// sparse iterative eigensolver (Lanczos, Spectra) on the table's column-side cross-product,
// never a dense decomposition. Depends on Spectra and Eigen, and on the restricted table.
#pragma once

#include "classification/SousTable.h"

#include <cstddef>
#include <vector>

namespace morvix {

struct Facteur {
    // Row coordinates, up to a positive factor: each row's mean of the columns' standard
    // coordinates, so that identical rows get identical values. The sign makes the
    // coordinate of largest magnitude positive (among magnitudes equal to within
    // kToleranceSigne, the row first in text order).
    std::vector<double> coordonnees;
    double valeurPropre = 0; // the factor's eigenvalue (principal inertia)
    bool ok = false;         // false when the solver did not converge
};

inline constexpr double kToleranceSigne = 1e-9;

// The first non-trivial factor of `table` (at least two columns). Products with the table
// run on `threads` threads (0: as many as useful); the result is the same for any number.
Facteur PremierFacteur(const SousTable &table, size_t threads = 0);

} // namespace morvix
