// The block loop in AVX2: 8 lanes, one block of divisors to a vector; and the loop as it was
// before its one-compare test and shared loads, for the benchmarks to measure against.
#include "app/divisor_blocks.h"

#if TRIGROUPS_X86_KERNELS

#include <immintrin.h>

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>

#define TRIGROUPS_BLOCKS_TARGET "avx2"

TRIGROUPS_TARGET_BEGIN(TRIGROUPS_BLOCKS_TARGET)
namespace trigroups::avx2 {
namespace {

struct Lanes {
    using Vector = __m256i;
    static constexpr std::int32_t kWidth = 8;
    static constexpr std::int32_t kTermsPerLoad = 4;

    static Vector load(const std::uint32_t* words) noexcept {
        // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): the intrinsics' load type
        return _mm256_loadu_si256(reinterpret_cast<const Vector*>(words));
    }
    static Vector dividend(std::uint32_t x) noexcept { return broadcast(oneCompareDividend(x)); }
    static constexpr std::uint32_t laneBound(std::uint32_t limit, std::uint32_t keep) noexcept {
        return oneCompareBound(limit, keep);
    }
    static Vector broadcast(std::uint32_t word) noexcept {
        return _mm256_set1_epi32(static_cast<int>(word));
    }
    static Vector loadInverses(const std::uint32_t* words) noexcept {
        // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): the intrinsics' load type
        return _mm256_load_si256(reinterpret_cast<const Vector*>(words));
    }
    static Vector multiply(Vector a, Vector b) noexcept { return _mm256_mullo_epi32(a, b); }
    // bound > image, signed.
    static Vector divides(Vector image, Vector laneBounds) noexcept {
        return _mm256_cmpgt_epi32(laneBounds, image);
    }
    // The signed minimum, as divides() compares signed.
    static Vector minimum(Vector a, Vector b) noexcept { return _mm256_min_epi32(a, b); }
    static Vector either(Vector a, Vector b) noexcept { return _mm256_or_si256(a, b); }
    static bool anyLane(Vector mask) noexcept { return _mm256_testz_si256(mask, mask) == 0; }
    static Vector subtractMask(Vector counts, Vector mask) noexcept {
        return _mm256_sub_epi32(counts, mask);
    }
    static Vector add(Vector a, Vector b) noexcept { return _mm256_add_epi32(a, b); }
    static void store(std::uint32_t* words, Vector v) noexcept {
        // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): the intrinsics' store type
        _mm256_storeu_si256(reinterpret_cast<Vector*>(words), v);
    }
};

#include "app/divisor_blocks-inl.h"

}  // namespace

namespace previous {
namespace {

// The test as it was: image <= bound, unsigned, as the smaller of the two being the image, with
// the plain dividend; a lane that must not count has the bound 0, which only the image of x = 0
// meets. One term per load.
struct Lanes : avx2::Lanes {
    static constexpr std::int32_t kTermsPerLoad = 1;

    static Vector dividend(std::uint32_t x) noexcept { return broadcast(x); }
    static constexpr std::uint32_t laneBound(std::uint32_t limit, std::uint32_t keep) noexcept {
        return limit & keep;
    }
    static Vector divides(Vector image, Vector laneBounds) noexcept {
        return _mm256_cmpeq_epi32(_mm256_min_epu32(image, laneBounds), image);
    }
};

#include "app/divisor_blocks-inl.h"

}  // namespace
}  // namespace previous
}  // namespace trigroups::avx2
TRIGROUPS_TARGET_END

namespace trigroups::avx2 {

namespace {

bool cpuHasTarget() noexcept {
    return static_cast<bool>(__builtin_cpu_supports(TRIGROUPS_BLOCKS_TARGET));
}

}  // namespace

const BlockLoop kBlockLoop = {&cpuHasTarget, &countBlocks, Lanes::kWidth, Lanes::kTermsPerLoad};

const BlockLoop kPreviousBlockLoop = {&cpuHasTarget, &previous::countBlocks,
                                      previous::Lanes::kWidth, previous::Lanes::kTermsPerLoad};

}  // namespace trigroups::avx2

#endif
