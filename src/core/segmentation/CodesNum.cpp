/*
 * Rewrites a block of scratch numbers in place. Each number below nart becomes codes[number], and
 * any other number is kept. The result is stored little-endian. On an x86-64 build, toCodes takes
 * the AVX2 loop when ByteClasses::path() reports Avx2, and the portable loop otherwise. The AVX2
 * loop passes its tail of fewer than eight numbers to the portable one.
 */
#include "segmentation/CodesNum.h"

#include "segmentation/ByteClasses.h"

#include <algorithm>
#include <bit>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define MORVIX_X86_VECTORS 1
#include <immintrin.h>
#endif

namespace morvix::segm {

namespace {

inline uint32_t toLittle(uint32_t v) {
    if constexpr (std::endian::native == std::endian::little)
        return v;
    else
        return __builtin_bswap32(v);
}

void toCodesPortable(int32_t *block, size_t n, const int32_t *codes, uint32_t nart) {
    for (size_t i = 0; i < n; ++i) {
        // By masks: whether a number is an article's or a line end's is not predictable.
        const uint32_t v = toLittle(static_cast<uint32_t>(block[i]));
        // All ones when v is below nart, zero otherwise. With nart 10, v 3 gives 0xFFFFFFFF and
        // the code is taken; v 4999742 gives 0 and v is kept.
        const uint32_t article = 0u - static_cast<uint32_t>(v < nart);
        // Clamping to nart makes a line end read the spare last entry, so the load never leaves
        // the table.
        const auto code = static_cast<uint32_t>(codes[std::min(v, nart)]);
        block[i] = static_cast<int32_t>(toLittle((code & article) | (v & ~article)));
    }
}

#ifdef MORVIX_X86_VECTORS
__attribute__((target("avx2"))) void toCodesAvx2(int32_t *block, size_t n, const int32_t *codes,
                                                 uint32_t nart) {
    // nart is below 2^31: the gather's indices are signed.
    const __m256i limit = _mm256_set1_epi32(static_cast<int32_t>(nart));
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        auto *p = reinterpret_cast<__m256i *>(block + i);
        const __m256i v = _mm256_loadu_si256(p);
        const __m256i at = _mm256_min_epu32(v, limit);
        const __m256i code = _mm256_i32gather_epi32(codes, at, 4);
        // A clamped lane equals limit only when v was at or above nart, and that lane keeps v.
        const __m256i lineEnd = _mm256_cmpeq_epi32(at, limit);
        _mm256_storeu_si256(p, _mm256_blendv_epi8(code, v, lineEnd));
    }
    toCodesPortable(block + i, n - i, codes, nart);
}
#endif

} // namespace

void toCodes(int32_t *block, size_t n, const int32_t *codes, uint32_t nart) {
#ifdef MORVIX_X86_VECTORS
    if (ByteClasses::path() == ClassifyPath::Avx2) {
        toCodesAvx2(block, n, codes, nart);
        return;
    }
#endif
    toCodesPortable(block, n, codes, nart);
}

} // namespace morvix::segm
