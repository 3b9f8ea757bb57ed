/*
 * Sorts each byte of 64-byte blocks into word, other or blank, and packs the result into two
 * 64-bit masks per block. The constructor builds two tables from the same word and blank sets: a
 * 256-entry class table for the portable loop and 64-byte nibble rows for the AVX2 loop, so both
 * paths give the same masks. classify() calls path() on each use, which combines the processor's
 * widest path, detected once, with a process-wide forced setting.
 */
#include "segmentation/ByteClasses.h"

#include <atomic>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define MORVIX_X86_VECTORS 1
#include <immintrin.h>
#endif

namespace morvix::segm {

namespace {

// Shared by all instances; path() reads it on every classify() call.
std::atomic<ClassifyPath> g_forced{ClassifyPath::Auto};

ClassifyPath widest() {
#ifdef MORVIX_X86_VECTORS
    // The static is computed on the first call only, and Avx2 needs all three features.
    static const ClassifyPath best = [] {
        if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") &&
            __builtin_cpu_supports("bmi2"))
            return ClassifyPath::Avx2;
        return ClassifyPath::Portable;
    }();
    return best;
#else
    return ClassifyPath::Portable;
#endif
}

void classifyPortable(const uint8_t *cls, const unsigned char *p, size_t blocks, uint64_t *word,
                      uint64_t *other) {
    for (size_t k = 0; k < blocks; ++k, p += ByteClasses::kBlock) {
        uint64_t w = 0, o = 0;
        for (size_t i = 0; i < ByteClasses::kBlock; ++i) {
            // Class bit 0 marks a word byte and bit 1 an other byte, so byte i sets bit i of at
            // most one mask, and a blank sets neither.
            const uint64_t c = cls[p[i]];
            w |= (c & 1) << i;
            o |= (c >> 1) << i;
        }
        word[k] = w;
        other[k] = o;
    }
}

#ifdef MORVIX_X86_VECTORS

// 1 << (h & 7) for a high nibble h, in each 16-byte lane.
alignas(32) constexpr unsigned char kNibbleBits[32] = {
    1, 2, 4, 8, 16, 32, 64, 128, 1, 2, 4, 8, 16, 32, 64, 128,
    1, 2, 4, 8, 16, 32, 64, 128, 1, 2, 4, 8, 16, 32, 64, 128};

__attribute__((target("avx2"))) void classifyAvx2(const unsigned char *wordRows,
                                                  const unsigned char *otherRows,
                                                  const unsigned char *p, size_t blocks,
                                                  uint64_t *word, uint64_t *other) {
#define MORVIX_ROW(r) _mm256_load_si256(reinterpret_cast<const __m256i *>(r))
    const __m256i wl = MORVIX_ROW(wordRows), wh = MORVIX_ROW(wordRows + 32);
    const __m256i ol = MORVIX_ROW(otherRows), oh = MORVIX_ROW(otherRows + 32);
    const __m256i bits = MORVIX_ROW(kNibbleBits);
#undef MORVIX_ROW
    const __m256i low4 = _mm256_set1_epi8(0x0F);
    const __m256i flip = _mm256_set1_epi8(-128);
    const __m256i zero = _mm256_setzero_si256();
    for (size_t k = 0; k < blocks; ++k) {
        uint64_t w = 0, o = 0;
        for (int half = 0; half < 2; ++half) {
            const __m256i x = _mm256_loadu_si256(
                reinterpret_cast<const __m256i *>(p + k * ByteClasses::kBlock + 32 * half));
            const __m256i bit =
                _mm256_shuffle_epi8(bits, _mm256_and_si256(_mm256_srli_epi16(x, 4), low4));
            const __m256i xf = _mm256_xor_si256(x, flip);
            // pshufb reads the row entry at the low nibble and gives zero when the index byte's
            // top bit is set. The first shuffle therefore answers bytes below 0x80 and the flipped
            // one answers the rest: 0x41 reads entry 1, 0xC3 reads entry 32 + 3.
            const __m256i rw =
                _mm256_or_si256(_mm256_shuffle_epi8(wl, x), _mm256_shuffle_epi8(wh, xf));
            const __m256i ro =
                _mm256_or_si256(_mm256_shuffle_epi8(ol, x), _mm256_shuffle_epi8(oh, xf));
            const auto outW = static_cast<uint32_t>(
                _mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_and_si256(rw, bit), zero)));
            const auto outO = static_cast<uint32_t>(
                _mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_and_si256(ro, bit), zero)));
            w |= static_cast<uint64_t>(~outW) << (32 * half);
            o |= static_cast<uint64_t>(~outO) << (32 * half);
        }
        word[k] = w;
        other[k] = o;
    }
}

#endif

} // namespace

ByteClasses::ByteClasses(const std::array<bool, 256> &word, const std::array<bool, 256> &blank) {
    for (size_t b = 0; b < 256; ++b) {
        const bool isWord = word[b];
        const bool isOther = !word[b] && !blank[b];
        m_class[b] = static_cast<uint8_t>((isWord ? 1 : 0) | (isOther ? 2 : 0));
        const auto bit = static_cast<unsigned char>(1u << ((b >> 4) & 7));
        for (size_t lane = 0; lane < 32; lane += 16) {
            // Both 16-byte lanes are filled because pshufb looks up within each 128-bit lane. For
            // example, 0x41 sets bit 4 of entries 1 and 17, and 0xC3 sets bit 4 of entries 35 and
            // 51.
            const size_t r = (b < 0x80 ? 0 : 32) + lane + (b & 15);
            if (isWord)
                m_word[r] |= bit;
            if (isOther)
                m_other[r] |= bit;
        }
    }
}

ClassifyPath ByteClasses::path() {
    const ClassifyPath best = widest();
    const ClassifyPath forced = g_forced.load(std::memory_order_relaxed);
    // A forced path counts only on a processor with AVX2; without it, every setting gives
    // Portable.
    return forced == ClassifyPath::Auto || best == ClassifyPath::Portable ? best : forced;
}

// Returning the previous setting lets a caller restore it.
ClassifyPath ByteClasses::forcePath(ClassifyPath path) { return g_forced.exchange(path); }

void ByteClasses::classify(const unsigned char *p, size_t blocks, uint64_t *word,
                           uint64_t *other) const {
#ifdef MORVIX_X86_VECTORS
    if (path() == ClassifyPath::Avx2) {
        classifyAvx2(m_word, m_other, p, blocks, word, other);
        return;
    }
#endif
    classifyPortable(m_class.data(), p, blocks, word, other);
}

} // namespace morvix::segm
