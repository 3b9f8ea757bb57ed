// The numeric text's creation numbers turned into codes, a block at a time: a number below
// the table's article count becomes its article's code, any other (a line end) stays. Eight
// at a time with AVX2 where the processor has it and ByteClasses::path() allows it; the
// same results either way.
#pragma once

#include <cstddef>
#include <cstdint>

namespace morvix::segm {

// `block` holds little-endian numbers; `codes` holds nart + 1 entries, the last never taken.
void toCodes(int32_t *block, size_t n, const int32_t *codes, uint32_t nart);

} // namespace morvix::segm
