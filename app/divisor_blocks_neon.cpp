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

namespace trigroups::neon {
namespace {

struct Lanes {
    using Vector = uint32x4_t;
    static constexpr std::int32_t kWidth = 4;

    static Vector load(const std::uint32_t* words) noexcept { return vld1q_u32(words); }
    static Vector dividend(std::uint32_t x) noexcept { return vdupq_n_u32(x); }
    static Vector loadInverses(const std::uint32_t* words) noexcept { return vld1q_u32(words); }
    static Vector multiply(Vector a, Vector b) noexcept { return vmulq_u32(a, b); }
    // The keep masks apply at the end, once.
    static Vector bounds(const std::uint32_t* limits, const std::uint32_t* /*keep*/) noexcept {
        return load(limits);
    }
    // image <= bound, unsigned, the test beside oddPartDivides in app/divisor_kernels.cpp: NEON
    // compares unsigned lanes in one instruction.
    static Vector divides(Vector image, Vector laneBounds) noexcept {
        return vcleq_u32(image, laneBounds);
    }
    static Vector subtractMask(Vector counts, Vector mask) noexcept {
        return vsubq_u32(counts, mask);
    }
    static Vector add(Vector a, Vector b) noexcept { return vaddq_u32(a, b); }
    static Vector kept(Vector counts, const std::uint32_t* keep) noexcept {
        return vandq_u32(counts, load(keep));
    }
    static void store(std::uint32_t* words, Vector v) noexcept { vst1q_u32(words, v); }
};

#include "app/divisor_blocks-inl.h"

}  // namespace
}  // namespace trigroups::neon

namespace trigroups::neon {

const BlockLoop kBlockLoop = {[]() noexcept { return true; }, &countBlocks, Lanes::kWidth};

}  // namespace trigroups::neon

#endif
