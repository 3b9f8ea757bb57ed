// The classes of the bytes of a text for the scan, 64 bytes at a time: one bit per byte
// for the word characters and one for the bytes that give an item of their own (line feeds,
// '<', '>' and the other delimiters); the remaining bytes are blanks. The sets come from the
// delimiters, so any byte may be in either; AVX2 tests them with nibble look-ups where the
// processor has it, a table does elsewhere.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace morvix::segm {

enum class ClassifyPath { Auto, Portable, Avx2 };

class ByteClasses {
  public:
    static constexpr size_t kBlock = 64;

    ByteClasses() = default;
    // `word` and `blank` are disjoint; a byte in neither is an item of its own.
    ByteClasses(const std::array<bool, 256> &word, const std::array<bool, 256> &blank);

    // For blocks k < `blocks` of 64 bytes from `p`: bit i of word[k] (other[k]) is set when
    // byte 64 k + i is a word character (an item of its own).
    void classify(const unsigned char *p, size_t blocks, uint64_t *word, uint64_t *other) const;

    // The path classify() takes: the widest the processor has (Avx2: with BMI1 and BMI2, which
    // the scan then uses too), unless one is forced (tests).
    static ClassifyPath path();
    // Forces a path (Auto: the widest again) and returns the previous setting; a path the
    // processor lacks falls back to a narrower one.
    static ClassifyPath forcePath(ClassifyPath path);

  private:
    // Bit h & 7 of rows[32 (h >= 8) + 16 l + (b & 15)], for either lane l < 2, tells whether
    // byte b = 16 h + (b & 15) is in the set: a 16-byte row per 128-bit lane, first for the
    // bytes below 0x80, then for the others.
    alignas(32) unsigned char m_word[64] = {};
    alignas(32) unsigned char m_other[64] = {};
    std::array<uint8_t, 256> m_class{}; // 1: word, 2: other
};

} // namespace morvix::segm
