// The kernels' dispatch table and the steps they share. The vector kernels' block loop is one
// source, app/divisor_blocks-inl.h, compiled once per target, each in a file of its own with
// that target's lanes policy (app/divisor_blocks_avx2.cpp, app/divisor_blocks_sse41.cpp,
// app/divisor_blocks_neon.cpp). The table below names each kernel, its CPU test and its loop;
// prepareDivisorKernel, kernelName, kernelSupported and the forced-kernel programs read nothing
// else. Adding a target (SVE, AVX-512) is one lanes policy in a file of that kind and one row
// of the table, with the kernel's name in DivisorKernel and its loop's in app/divisor_blocks.h.
#include "app/divisor_kernels.h"

#include <array>
#include <bit>
#include <cstdint>
#include <span>

#include "app/divisor_blocks.h"

namespace trigroups {
namespace {

// From the narrowest kernel to the widest; a run takes the widest that this CPU supports.
constexpr std::array kDivisorKernels = {
    DivisorKernelRow{DivisorKernel::scalar, "scalar", nullptr},
#if TRIGROUPS_X86_KERNELS
    DivisorKernelRow{DivisorKernel::sse41, "sse4.1", &sse41::kBlockLoop},
    DivisorKernelRow{DivisorKernel::avx2, "avx2", &avx2::kBlockLoop},
#endif
#if TRIGROUPS_NEON_KERNELS
    DivisorKernelRow{DivisorKernel::neon, "neon", &neon::kBlockLoop},
#endif
};

DivisorTables tables;

bool kernelForced = false;
DivisorKernel forcedKernel = DivisorKernel::scalar;

const DivisorKernelRow* rowOf(DivisorKernel kernel) noexcept {
    for (const DivisorKernelRow& row : kDivisorKernels) {
        if (row.kernel == kernel) {
            return &row;
        }
    }
    return nullptr;
}

constexpr std::uint32_t inverseMod32Bits(std::uint32_t odd) noexcept {
    std::uint32_t inverse = odd;  // right in 3 bits, as odd * odd is 1 mod 8
    for (int step = 0; step < 4; ++step) {
        inverse *= 2U - odd * inverse;  // each step doubles the right bits
    }
    return inverse;
}

void buildTables() noexcept {
    for (std::uint32_t j = 1; j < kTableSize; ++j) {
        const std::uint32_t odd = j >> static_cast<std::uint32_t>(__builtin_ctz(j));
        tables.oddInverse[j] = inverseMod32Bits(odd);
        tables.oddQuotientLimit[j] =
            oddQuotientLimit(static_cast<std::uint32_t>(std::bit_width(odd)));
    }
}

// Odd o divides x < 2^31 exactly when x * o^-1 mod 2^32 is at most the limit: the multiples
// k * o of 32 bits map to k <= (2^32 - 1) / o, and multiplying by the inverse is a bijection,
// so every other x maps above that; so any limit from (2^31 - 1) / o, where the multiples below
// 2^31 end, up to (2^32 - 1) / o decides. For o of b bits, 2^(32 - b) - 1 lies between, and
// depends only on b.
inline bool oddPartDivides(std::uint32_t x, std::uint32_t j) noexcept {
    return x * tables.oddInverse[j] <= tables.oddQuotientLimit[j];
}

std::int32_t countScalar(std::uint32_t x, std::int32_t first, std::int32_t last) noexcept {
    std::int32_t count = 0;
    for (std::int32_t j = first; j <= last; ++j) {
        count += dividesFused(x, static_cast<std::uint32_t>(j)) ? 1 : 0;
    }
    return count;
}

}  // namespace

std::span<const DivisorKernelRow> divisorKernelTable() noexcept {
    return kDivisorKernels;
}

bool kernelSupported(DivisorKernel kernel) noexcept {
    const DivisorKernelRow* row = rowOf(kernel);
    return row != nullptr && (row->blocks == nullptr || row->blocks->supported());
}

const char* kernelName(DivisorKernel kernel) noexcept {
    const DivisorKernelRow* row = rowOf(kernel);
    return row != nullptr ? row->name : "not built";
}

DivisorKernel prepareDivisorKernel() noexcept {
    buildTables();
    if (kernelForced) {
        return forcedKernel;
    }
    for (auto row = kDivisorKernels.rbegin(); row != kDivisorKernels.rend(); ++row) {
        if (kernelSupported(row->kernel)) {
            return row->kernel;
        }
    }
    return DivisorKernel::scalar;
}

void forceDivisorKernel(DivisorKernel kernel) noexcept {
    kernelForced = true;
    forcedKernel = kernel;
}

// Why this decides the first answer's test "the Real6 quotient x / j is whole" for
// 2 <= j <= 46341 and j <= x <= 2^31 - 1, the only pairs the loop meets. When j divides x,
// x / j is a whole number below 2^30, which 40 significant bits hold exactly, so the rounded
// quotient is that number. When it does not, x / j = q + r / j with 1 <= r < j lies at least
// 1 / j from every whole number, while rounding x / j < 2^31 / j to 40 significant bits moves
// it by at most half a unit of its last place, at most 2^-40 * x / j < 2^-9 / j: the rounded
// quotient stays strictly between q and q + 1. The test itself: j = 2^t * o divides x exactly
// when 2^t does (the low t bits of x are 0) and the odd o does.
bool dividesFused(std::uint32_t x, std::uint32_t j) noexcept {
    const std::uint32_t lowBits = (j & (0U - j)) - 1U;
    return (x & lowBits) == 0 && oddPartDivides(x, j);
}

std::int32_t countDivisorsInRange(DivisorKernel kernel, std::uint32_t x, std::int32_t first,
                                  std::int32_t last) noexcept {
    const DivisorKernelRow* row = rowOf(kernel);
    if (row == nullptr || row->blocks == nullptr) {  // a kernel not built here counts as scalar
        return countScalar(x, first, last);
    }
    CountBlocksFunction* const countBlocks = row->blocks->countBlocks;
    std::int32_t count = 0;
    for (;;) {
        const std::int32_t blockFirst = (first + 7) & ~7;
        const std::int32_t blockEnd = (last + 1) & ~7;
        if (blockFirst >= blockEnd) {
            return count + countScalar(x, first, last);
        }
        count += countScalar(x, first, blockFirst - 1) + countScalar(x, blockEnd, last) +
                 countBlocks(tables, x, blockFirst, blockEnd);
        // The lanes 8b: 8b divides x exactly when 8 does and b divides x / 8.
        if ((x & 7U) != 0) {
            return count;
        }
        x >>= 3U;
        first = blockFirst / 8;
        last = blockEnd / 8 - 1;
    }
}

}  // namespace trigroups
