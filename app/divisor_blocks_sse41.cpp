// The block loop in SSE4.1: 4 lanes, two vectors to a block of divisors.
#include "app/divisor_blocks.h"

#if TRIGROUPS_X86_KERNELS

#include <immintrin.h>

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>

// The loop's compile target and the CPU test in kBlockLoop both take this one string, so the two
// cannot name different instruction sets.
#define TRIGROUPS_BLOCKS_TARGET "sse4.1"

TRIGROUPS_TARGET_BEGIN(TRIGROUPS_BLOCKS_TARGET)
namespace trigroups::sse41 {
namespace {

struct Lanes {
    using Vector = __m128i;
    static constexpr std::int32_t kWidth = 4;
    static constexpr std::int32_t kTermsPerLoad = 4;

    static Vector load(const std::uint32_t* words) noexcept {
        // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): the intrinsics' load type
        return _mm_loadu_si128(reinterpret_cast<const Vector*>(words));
    }
    static Vector dividend(std::uint32_t x) noexcept { return broadcast(oneCompareDividend(x)); }
    static constexpr std::uint32_t laneBound(std::uint32_t limit, std::uint32_t keep) noexcept {
        // For an odd part of 4 bits the limit is 0x0FFFFFFF, which gives the bound 0x90000000;
        // keep 0 gives 0x80000000, the lowest signed value.
        return oneCompareBound(limit, keep);
    }
    static Vector broadcast(std::uint32_t word) noexcept {
        return _mm_set1_epi32(static_cast<int>(word));
    }
    // The aligned load faults unless the address is a multiple of 16: oddInverse is aligned to 32
    // bytes and the loop's j is a multiple of 4, so j = 12 reads from byte 48. The LaneWords
    // bounds have no such alignment and go through load().
    static Vector loadInverses(const std::uint32_t* words) noexcept {
        // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): the intrinsics' load type
        return _mm_load_si128(reinterpret_cast<const Vector*>(words));
    }
    static Vector multiply(Vector a, Vector b) noexcept { return _mm_mullo_epi32(a, b); }
    // bound > image, signed.
    static Vector divides(Vector image, Vector laneBounds) noexcept {
        return _mm_cmpgt_epi32(laneBounds, image);
    }
    // The signed minimum, as divides() compares signed.
    static Vector minimum(Vector a, Vector b) noexcept { return _mm_min_epi32(a, b); }
    static Vector either(Vector a, Vector b) noexcept { return _mm_or_si128(a, b); }
    // testz gives 1 only when every bit of the mask is zero.
    static bool anyLane(Vector mask) noexcept { return _mm_testz_si128(mask, mask) == 0; }
    static Vector subtractMask(Vector counts, Vector mask) noexcept {
        // A set lane is all ones, which is -1, so subtracting it adds 1: 5 - (-1) = 6.
        return _mm_sub_epi32(counts, mask);
    }
    static Vector add(Vector a, Vector b) noexcept { return _mm_add_epi32(a, b); }
    static void store(std::uint32_t* words, Vector v) noexcept {
        // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): the intrinsics' store type
        _mm_storeu_si128(reinterpret_cast<Vector*>(words), v);
    }
};

#include "app/divisor_blocks-inl.h"

}  // namespace
}  // namespace trigroups::sse41
// The target ends before kBlockLoop, so its CPU test is compiled for every CPU and can run where
// SSE4.1 is absent.
TRIGROUPS_TARGET_END

namespace trigroups::sse41 {

const BlockLoop kBlockLoop = {
    []() noexcept { return static_cast<bool>(__builtin_cpu_supports(TRIGROUPS_BLOCKS_TARGET)); },
    &countBlocks, Lanes::kWidth, Lanes::kTermsPerLoad};

}  // namespace trigroups::sse41

#endif
