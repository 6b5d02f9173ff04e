// What the divisor kernels' block loops share: the tables they read, the lanes' limits and keep
// masks, the way a file compiles code for one instruction set, and the face each target's loop
// shows the dispatch table. Internal to the kernels.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>

#include "app/divisor_kernels.h"

#if defined(__x86_64__) || defined(__i386__)
#define TRIGROUPS_X86_KERNELS 1
#else
#define TRIGROUPS_X86_KERNELS 0
#endif

#if defined(__aarch64__) && defined(__ARM_NEON)
#define TRIGROUPS_NEON_KERNELS 1
#else
#define TRIGROUPS_NEON_KERNELS 0
#endif

// The functions between these two are compiled for the named instruction set (a string such as
// "avx2") and may be called only where the CPU has it; the code around them is compiled for
// every CPU. Each target puts its functions in a namespace of its own as well, so that no
// function of the same name exists compiled both ways for the linker to pick one of; and every
// header goes before the first, since its inline functions would be such functions.
#define TRIGROUPS_PRAGMA(text) _Pragma(#text)
#if defined(__clang__)
#define TRIGROUPS_TARGET_BEGIN(features) \
    TRIGROUPS_PRAGMA(clang attribute push(__attribute__((target(features))), apply_to = function))
#define TRIGROUPS_TARGET_END TRIGROUPS_PRAGMA(clang attribute pop)
#else
#define TRIGROUPS_TARGET_BEGIN(features) \
    TRIGROUPS_PRAGMA(GCC push_options) TRIGROUPS_PRAGMA(GCC target(features))
#define TRIGROUPS_TARGET_END TRIGROUPS_PRAGMA(GCC pop_options)
#endif

namespace trigroups {

// Entries up to the end of the block of 8 that holds kLargestTrialDivisor.
inline constexpr std::size_t kTableSize = (kLargestTrialDivisor + 8) & ~std::size_t{7};

// For j = 2^t * o with o odd: o's inverse mod 2^32, and the limit of the odd part's test. Lanes
// of 8 divisors load 32 aligned bytes.
struct DivisorTables {
    alignas(32) std::array<std::uint32_t, kTableSize> oddInverse;
    alignas(32) std::array<std::uint32_t, kTableSize> oddQuotientLimit;
};

constexpr std::uint32_t oddQuotientLimit(std::uint32_t oddBits) noexcept {
    return UINT32_MAX >> oddBits;
}

// One word per lane of a block of 8 divisors 8b + r, r = 0 to 7.
using LaneWords = std::array<std::uint32_t, 8>;

// In a block of 8 divisors 8b + r, lane r >= 1 has the power of two of r, so whether that power
// divides x is the same in every block: a lane counts whether the odd part divides, and the
// lanes whose power does not divide x never count. Lane 0 (8b) never counts either; the caller
// counts it as the divisors b of x / 8.
inline constexpr LaneWords kLaneLowBits = {UINT32_MAX, 0, 1, 0, 3, 0, 1, 0};

// A block's lane r has the block's bit width less the trailing zeros of r, so the lanes' limits
// are the same for every block of one bit width.
inline constexpr LaneWords kLaneTrailingZeros = {0, 0, 1, 0, 2, 0, 1, 0};

constexpr LaneWords laneLimits(std::uint32_t blockBits) noexcept {
    LaneWords limits{};
    for (std::size_t lane = 1; lane < limits.size(); ++lane) {
        limits[lane] = oddQuotientLimit(blockBits - kLaneTrailingZeros[lane]);
    }
    return limits;
}

// All ones in the lanes that count for x, zero in the others.
constexpr LaneWords laneKeep(std::uint32_t x) noexcept {
    LaneWords keep{};
    for (std::size_t lane = 1; lane < keep.size(); ++lane) {
        keep[lane] = (x & kLaneLowBits[lane]) == 0 ? UINT32_MAX : 0U;
    }
    return keep;
}

// The keep masks depend only on which of 2 and 4 divide x, so there are three kinds of them,
// numbered here 0 (x odd), 1 (x = 2 mod 4) and 2 (4 divides x, and then every lane but 0 counts).
inline constexpr std::size_t kKeepKinds = 3;
inline constexpr std::size_t kEveryLaneKept = 2;

constexpr std::size_t keepKind(std::uint32_t x) noexcept {
    return (x & 1U) != 0 ? 0 : (x & 3U) != 0 ? 1 : kEveryLaneKept;
}

// A dividend of each kind.
inline constexpr std::array<std::uint32_t, kKeepKinds> kDividendOfKeepKind = {1, 2, 4};

// The bit widths of the blocks of 8, from 8 up to the table's end.
inline constexpr std::uint32_t kFirstBlockBits = 4;
inline constexpr std::uint32_t kLastBlockBits = std::bit_width(kTableSize - 1);

// The one-compare test of a lane, which the vector kernels use. For odd o of b bits and its
// inverse v: since v is odd, 2^31 * v = 2^31 (mod 2^32), so (x XOR 2^31) * v = x * v + 2^31
// (mod 2^32), whose signed value is x * v - 2^31 for every x * v from 0 to 2^32 - 1. So
// x * v <= 2^(32 - b) - 1, the odd part's test (oddPartDivides gives why it decides), holds
// exactly when the signed product of x XOR 2^31 and v is below t = 2^(32 - b) - 2^31, a signed
// compare of one instruction. As 2^(32 - b) <= 2^31, t is (limit + 1) XOR 2^31. A lane that
// must not count takes t = -2^31 (keep 0 gives it), below which no signed value lies.
constexpr std::uint32_t kSignBit = 0x80000000U;

constexpr std::uint32_t oneCompareDividend(std::uint32_t x) noexcept {
    return x ^ kSignBit;
}

constexpr std::uint32_t oneCompareBound(std::uint32_t limit, std::uint32_t keep) noexcept {
    return ((limit + 1U) & keep) ^ kSignBit;
}

// The end of the blocks from j on that share j's bit width.
inline std::int32_t endOfWidth(std::int32_t j, std::int32_t blockEnd) noexcept {
    const std::int32_t nextPower = std::int32_t{1} << std::bit_width(static_cast<std::uint32_t>(j));
    return nextPower < blockEnd ? nextPower : blockEnd;
}

// The most dividends a block loop counts together, each load of the table serving all of them.
inline constexpr std::int32_t kMostTermsPerLoad = kMostTermsCountedTogether;

// The lanes 1 to 7 of the blocks of 8 from blockFirst (a multiple of 8, at least 8) up to
// blockEnd (exclusive, a multiple of 8): for each of the run's first counts.size() dividends
// (each 1 <= x <= 2^31 - 1), at most the loop's termsPerLoad, the number of them whose divisor
// divides it, into the count of the same index. A lone dividend's step does not matter.
using CountBlocksFunction = void(const DivisorTables& tables, TermRun run, std::int32_t blockFirst,
                                 std::int32_t blockEnd, std::span<std::int32_t> counts) noexcept;

// The tables that prepareDivisorKernel builds, for the benchmarks of the block loops.
const DivisorTables& divisorTables() noexcept;

// One target's build of the block loop: whether this CPU has the target's instructions (asked
// for the same name the loop is compiled for, by code that every CPU runs), the loop, its lanes
// per vector and the most dividends it counts with one load of the table.
struct BlockLoop {
    bool (*supported)() noexcept;
    CountBlocksFunction* countBlocks;
    std::int32_t laneWidth;
    std::int32_t termsPerLoad;
};

#if TRIGROUPS_X86_KERNELS
namespace sse41 {
extern const BlockLoop kBlockLoop;
}
namespace avx2 {
extern const BlockLoop kBlockLoop;
// The AVX2 loop as it was before the one-compare test and the shared loads, kept only for the
// benchmarks to measure against: a min and an equal-compare per lane, one term per load.
extern const BlockLoop kPreviousBlockLoop;
}  // namespace avx2
#endif
#if TRIGROUPS_NEON_KERNELS
namespace neon {
extern const BlockLoop kBlockLoop;
}
#endif

// A row of the dispatch table. A kernel without a block loop tests each divisor on its own; a
// kernel for measuring only is never chosen, only forced.
struct DivisorKernelRow {
    DivisorKernel kernel;
    const char* name;
    const BlockLoop* blocks;
    bool measuringOnly;
};

// The rows of this build, from the narrowest kernel to the widest, then those for measuring.
std::span<const DivisorKernelRow> divisorKernelTable() noexcept;

}  // namespace trigroups
