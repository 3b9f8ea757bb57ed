// Splitting the rows of a restricted presence table in two: the cut of an order of the rows
// into a head and a tail whose 2 x p table of column sums has the largest chi-square, then
// rounds of moving single rows to the other group while that raises it. Depends on the
// restricted table only.
#pragma once

#include "classification/SousTable.h"

#include <cstdint>
#include <span>
#include <vector>

namespace morvix {

// A move is made only when it raises the chi-square by more than this share of it, so that
// rounding alone never moves a row.
inline constexpr double kGainMinimal = 1e-12;

struct Coupure {
    int32_t tete = 0; // rows in the head: the first ones of the order
    double chi2 = 0;
};

// The cut of `ordre` (every row once) leaving at least `minimum` rows on each side whose
// head/tail column sums give the largest chi-square, the first one on ties. Requires
// 2 x minimum <= rows and minimum >= 1.
Coupure MeilleureCoupure(const SousTable &table, std::span<const int32_t> ordre, int32_t minimum);

// The chi-square of the 2 x p table of column sums of the rows with dansTete[i] != 0 and of
// the others (0 when one group holds no cell).
double Chi2Groupes(const SousTable &table, const std::vector<uint8_t> &dansTete);

struct Reaffectation {
    double chi2 = 0;          // after the last round
    int32_t deplacements = 0; // rows moved over every round
    int32_t tours = 0;        // rounds run, the last one moving none unless the limit stopped
};

// Rounds of at most `toursMax`: each row in turn (row order) goes to the other group when
// that raises the chi-square (by more than kGainMinimal of it) and leaves its group at least
// `minimum` rows; stops after a round that moves none.
Reaffectation Reaffecte(const SousTable &table, std::vector<uint8_t> &dansTete, int32_t minimum,
                        int32_t toursMax);

} // namespace morvix
