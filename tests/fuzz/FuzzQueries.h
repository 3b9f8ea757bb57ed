// Exercises every query of a loaded base and checks its invariants; traps on a violation.
#pragma once

#include <cstddef>
#include <string>

namespace morvix {
class charg1;
// The counts of the .par and the frequencies of the .dic agree with the text.
void fuzzConsistency(const charg1 &base);
// Every query, after fuzzConsistency.
void fuzzQueries(const charg1 &base);
// A whole file's bytes ("" when it cannot be read), and writing them.
std::string fuzzLit(const char *path);
void fuzzEcrit(const char *path, const void *data, size_t size);
} // namespace morvix
