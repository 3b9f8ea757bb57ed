// The alphabetical order of the articles of one group (forms, punctuation, key types or key
// contents): bucketed on the first byte with the accented lower-case initials folded onto
// their letter, then ICU's French collation inside a bucket, ties broken by the bytes, so the
// order is total. Shared by the segmentation and every writer of a derived base.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

namespace morvix {

// Sorts `indices` into the alphabetical order of `graphie(index)` (Windows-1252 bytes).
// `threads`: 0 as many as worth it for the size, otherwise that many (the order is the same).
// `cleConnue(index)`, when given, is FrenchCollator::sortKey of that graphy made ahead, or
// empty when not made; it must outlive the call.
void TriAlphabetique(std::span<int32_t> indices,
                     const std::function<std::string_view(int32_t)> &graphie, size_t threads = 0,
                     const std::function<std::string_view(int32_t)> &cleConnue = {});

} // namespace morvix
