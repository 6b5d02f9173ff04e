// The block loop in AVX2: 8 lanes, one block of divisors to a vector.
#include "app/divisor_blocks.h"

#if TRIGROUPS_X86_KERNELS

#include <immintrin.h>

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

#define TRIGROUPS_BLOCKS_TARGET "avx2"

TRIGROUPS_TARGET_BEGIN(TRIGROUPS_BLOCKS_TARGET)
namespace trigroups::avx2 {
namespace {

struct Lanes {
    using Vector = __m256i;
    static constexpr std::int32_t kWidth = 8;

    static Vector load(const std::uint32_t* words) noexcept {
        // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): the intrinsics' load type
        return _mm256_loadu_si256(reinterpret_cast<const Vector*>(words));
    }
    static Vector dividend(std::uint32_t x) noexcept {
        return _mm256_set1_epi32(static_cast<int>(x));
    }
    static Vector loadInverses(const std::uint32_t* words) noexcept {
        // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): the intrinsics' load type
        return _mm256_load_si256(reinterpret_cast<const Vector*>(words));
    }
    static Vector multiply(Vector a, Vector b) noexcept { return _mm256_mullo_epi32(a, b); }
    // The keep masks apply at the end, once.
    static Vector bounds(const std::uint32_t* limits, const std::uint32_t* /*keep*/) noexcept {
        return load(limits);
    }
    // image <= bound, unsigned: the smaller of the two is the image.
    static Vector divides(Vector image, Vector laneBounds) noexcept {
        return _mm256_cmpeq_epi32(_mm256_min_epu32(image, laneBounds), image);
    }
    static Vector subtractMask(Vector counts, Vector mask) noexcept {
        return _mm256_sub_epi32(counts, mask);
    }
    static Vector add(Vector a, Vector b) noexcept { return _mm256_add_epi32(a, b); }
    static Vector kept(Vector counts, const std::uint32_t* keep) noexcept {
        return _mm256_and_si256(counts, load(keep));
    }
    static void store(std::uint32_t* words, Vector v) noexcept {
        // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): the intrinsics' store type
        _mm256_storeu_si256(reinterpret_cast<Vector*>(words), v);
    }
};

#include "app/divisor_blocks-inl.h"

}  // namespace
}  // namespace trigroups::avx2
TRIGROUPS_TARGET_END

namespace trigroups::avx2 {

const BlockLoop kBlockLoop = {
    []() noexcept { return static_cast<bool>(__builtin_cpu_supports(TRIGROUPS_BLOCKS_TARGET)); },
    &countBlocks, Lanes::kWidth};

}  // namespace trigroups::avx2

#endif
