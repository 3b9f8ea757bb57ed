// Numbers written for other programs: the shortest decimal text that reads back as the
// same double, and whether a shown text already says a value exactly.
#pragma once

#include <string>
#include <string_view>

namespace morvix {

// The shortest text that reads back as `v` ("181.1847", "1e+300", "-0.5"; "nan", "inf").
std::string ReelCourt(double v);

// Whether `texte` (blanks around it ignored; '.' or ',' as decimal separator, no thousands
// separator) reads as exactly `v`: the shown text then says the value and needs no twin.
bool DitExactement(std::string_view texte, double v);

} // namespace morvix
