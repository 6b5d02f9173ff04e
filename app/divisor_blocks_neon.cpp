// The block loop in NEON (Advanced SIMD): 4 lanes, two vectors to a block of divisors. Every
// AArch64 CPU has NEON, so the whole program is built for it: the loop needs no target of its
// own, and the kernel is always supported. Its namespace still keeps its functions apart from
// any other target's.
#include "app/divisor_blocks.h"

#if TRIGROUPS_NEON_KERNELS

#include <arm_neon.h>

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>

namespace trigroups::neon {
namespace {

// The lanes are unsigned words, as the products wrap; the test and the minimum read them as
// signed, which the one-compare test needs (see oneCompareBound in app/divisor_blocks.h).
struct Lanes {
    using Vector = uint32x4_t;
    static constexpr std::int32_t kWidth = 4;
    static constexpr std::int32_t kTermsPerLoad = 4;

    static Vector load(const std::uint32_t* words) noexcept { return vld1q_u32(words); }
    static Vector dividend(std::uint32_t x) noexcept { return broadcast(oneCompareDividend(x)); }
    static constexpr std::uint32_t laneBound(std::uint32_t limit, std::uint32_t keep) noexcept {
        return oneCompareBound(limit, keep);
    }
    static Vector broadcast(std::uint32_t word) noexcept { return vdupq_n_u32(word); }
    static Vector loadInverses(const std::uint32_t* words) noexcept { return vld1q_u32(words); }
    static Vector multiply(Vector a, Vector b) noexcept { return vmulq_u32(a, b); }
    // bound > image, signed.
    static Vector divides(Vector image, Vector laneBounds) noexcept {
        return vcgtq_s32(vreinterpretq_s32_u32(laneBounds), vreinterpretq_s32_u32(image));
    }
    // The signed minimum, as divides() compares signed.
    static Vector minimum(Vector a, Vector b) noexcept {
        return vreinterpretq_u32_s32(vminq_s32(vreinterpretq_s32_u32(a), vreinterpretq_s32_u32(b)));
    }
    static Vector either(Vector a, Vector b) noexcept { return vorrq_u32(a, b); }
    static bool anyLane(Vector mask) noexcept { return vmaxvq_u32(mask) != 0; }
    static Vector subtractMask(Vector counts, Vector mask) noexcept {
        return vsubq_u32(counts, mask);
    }
    static Vector add(Vector a, Vector b) noexcept { return vaddq_u32(a, b); }
    static void store(std::uint32_t* words, Vector v) noexcept { vst1q_u32(words, v); }
};

#include "app/divisor_blocks-inl.h"

}  // namespace
}  // namespace trigroups::neon

namespace trigroups::neon {

const BlockLoop kBlockLoop = {[]() noexcept { return true; }, &countBlocks, Lanes::kWidth,
                              Lanes::kTermsPerLoad};

}  // namespace trigroups::neon

#endif
