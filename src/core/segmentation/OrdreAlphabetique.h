// The alphabetical order of the articles of one group (forms, punctuation, key types or key
// contents): bucketed on the first byte with the accented lower-case initials folded onto
// their letter, then ICU's French collation inside a bucket, ties broken by the bytes, so the
// order is total. Shared by the segmentation and every writer of a derived base.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

namespace morvix {

// Sorts `indices` into the alphabetical order of `graphie(index)` (Windows-1252 bytes).
void TriAlphabetique(std::span<int32_t> indices,
                     const std::function<std::string_view(int32_t)> &graphie);

} // namespace morvix
