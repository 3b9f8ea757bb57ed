// Where a form stands in a displayed context line, so that a window can pick it out (the
// co-occurrent a concordance was opened for). Windows-1252. Depends on concordance.
#pragma once

#include "concordance/ConcordanceDocuments.h"

#include <string_view>
#include <utility>
#include <vector>

namespace morvix {

// The (start, length) of every article of the contexts, outside the pole, whose graphy is
// `graphie`. A line's articles are separated by one blank and graphies hold none; the word
// at the very start of the left context is left out, as it may be cut.
std::vector<std::pair<size_t, size_t>> PlagesForme(const LigneAffichee &ligne,
                                                   std::string_view graphie);

} // namespace morvix
