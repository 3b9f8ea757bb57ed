// The pole of the commands that take one, as the concordance's: a form or a stored
// segment's text given as the second positional argument, or every form and segment a
// pattern (--regex EXPR) takes.
#pragma once

#include "CliCommand.h"

#include "groups/Tgen.h"

#include <memory>

namespace morvix::cli {

// The pole named by the arguments; null, with `rc` set after printing why, when there is
// none (both or neither of FORM and --regex, an unknown form, a pattern that is invalid or
// takes nothing).
std::unique_ptr<Tgen> poleDesArguments(const charg1 &base, const CliArgs &args, int &rc);

} // namespace morvix::cli
