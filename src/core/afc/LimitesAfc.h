// Limits shared by the writer of "coran.don", the analysis and clustering programs and the
// readers of their result files, so that a file one of them accepts the others accept too.
#pragma once

#include <cstdint>

namespace morvix {

// Factors asked of the analysis, written to "facteurs.txt" and "vp.txt" and read back.
inline constexpr int32_t kMaxFacteurs = 100000;

// The largest magnitude of a value of "facteurs.txt" (coordinates and distances are in
// thousandths: a million times the inertia scale, far beyond any part of a real table);
// masses are shares in per mille, 0 to 1000. Readers refuse anything else, so that the map
// and the clustering never compute with values that overflow.
inline constexpr double kValeurFacteursMax = 1e9;
inline constexpr double kMasseMax = 1000;

} // namespace morvix
