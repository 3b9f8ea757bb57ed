// The versions a run of the programs is made of: the program's own and those of the
// libraries it computes with, for --version and the report's provenance. Depends on ICU,
// PCRE2, Eigen, libxml2, libzip, poppler and libgsf (each asked for its own version).
#pragma once

#include <string>

namespace morvix {

// The program's version (MORVIX_VERSION).
const char *VersionMorvix();

// One line per library, "NAME VERSION", in a fixed order: ICU, PCRE2, Eigen, Hunspell (once
// the build uses it), libxml2, libzip, poppler, libgsf. `qt` (the windowing library's version,
// given by the programs that use it) is inserted after PCRE2 when not empty.
std::string VersionsBibliotheques(const std::string &qt = {});

} // namespace morvix
