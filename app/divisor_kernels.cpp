// The kernels' dispatch table and the steps they share. The vector kernels' block loop is one
// source, app/divisor_blocks-inl.h, compiled once per target, each in a file of its own with
// that target's lanes policy (app/divisor_blocks_avx2.cpp, app/divisor_blocks_sse41.cpp,
// app/divisor_blocks_neon.cpp). The table below names each kernel, its CPU test and its loop;
// prepareDivisorKernel, kernelName, kernelSupported and the forced-kernel programs read nothing
// else. Adding a target (SVE, AVX-512) is one lanes policy in a file of that kind and one row
// of the table, with the kernel's name in DivisorKernel and its loop's in app/divisor_blocks.h.
#include "app/divisor_kernels.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>

#include "app/divisor_blocks.h"

namespace trigroups {
namespace {

// From the narrowest kernel to the widest, then those for measuring only; a run takes the widest
// that this CPU supports and that is not for measuring.
constexpr std::array kDivisorKernels = {
    DivisorKernelRow{DivisorKernel::scalar, "scalar", nullptr, false},
#if TRIGROUPS_X86_KERNELS
    DivisorKernelRow{DivisorKernel::sse41, "sse4.1", &sse41::kBlockLoop, false},
    DivisorKernelRow{DivisorKernel::avx2, "avx2", &avx2::kBlockLoop, false},
    DivisorKernelRow{DivisorKernel::avx2Previous, "avx2-previous", &avx2::kPreviousBlockLoop, true},
#endif
#if TRIGROUPS_NEON_KERNELS
    DivisorKernelRow{DivisorKernel::neon, "neon", &neon::kBlockLoop, false},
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

// The counts of the run's dividends over [first, lasts[k]], with the blocks of 8 that all of
// them reach counted together, and each one's remaining blocks, scalar edges and lanes 8b alone.
void countTogether(const BlockLoop& loop, std::int32_t first, TermRun run,
                   std::span<const std::int32_t> lasts, std::span<std::int32_t> counts) noexcept {
    const std::int32_t blockFirst = (first + 7) & ~7;
    std::int32_t sharedEnd = INT32_MAX;
    for (const std::int32_t last : lasts) {
        sharedEnd = std::min(sharedEnd, (last + 1) & ~7);
    }
    if (blockFirst < sharedEnd) {
        loop.countBlocks(tables, run, blockFirst, sharedEnd, counts);
    } else {
        std::fill(counts.begin(), counts.end(), 0);
    }
    for (std::size_t k = 0; k < lasts.size(); ++k) {
        const std::uint32_t x = termOf(run, static_cast<std::uint32_t>(k));
        const std::int32_t last = lasts[k];
        const std::int32_t blockEnd = (last + 1) & ~7;
        if (blockFirst >= blockEnd) {
            counts[k] = countScalar(x, first, last);
            continue;
        }
        std::int32_t count = counts[k];
        if (sharedEnd < blockEnd) {
            std::int32_t longer = 0;
            loop.countBlocks(tables, TermRun{x, 0}, std::max(blockFirst, sharedEnd), blockEnd,
                             {&longer, 1});
            count += longer;
        }
        count += countScalar(x, first, blockFirst - 1) + countScalar(x, blockEnd, last);
        // The lanes 8b: 8b divides x exactly when 8 does and b divides x / 8.
        if ((x & 7U) == 0) {
            std::int32_t eighths = 0;
            const std::int32_t lastEighth = blockEnd / 8 - 1;
            countTogether(loop, blockFirst / 8, TermRun{x >> 3U, 0}, {&lastEighth, 1},
                          {&eighths, 1});
            count += eighths;
        }
        counts[k] = count;
    }
}

}  // namespace

std::span<const DivisorKernelRow> divisorKernelTable() noexcept {
    return kDivisorKernels;
}

const DivisorTables& divisorTables() noexcept {
    return tables;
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
        if (!row->measuringOnly && kernelSupported(row->kernel)) {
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
    std::int32_t count = 0;
    countDivisorsOfTerms(kernel, first, TermRun{x, 0}, {&last, 1}, {&count, 1});
    return count;
}

std::int32_t termsCountedTogether(DivisorKernel kernel) noexcept {
    const DivisorKernelRow* row = rowOf(kernel);
    return row != nullptr && row->blocks != nullptr ? row->blocks->termsPerLoad : 1;
}

void countDivisorsOfTerms(DivisorKernel kernel, std::int32_t first, TermRun run,
                          std::span<const std::int32_t> lasts,
                          std::span<std::int32_t> counts) noexcept {
    const DivisorKernelRow* row = rowOf(kernel);
    if (row == nullptr || row->blocks == nullptr) {  // a kernel not built here counts as scalar
        for (std::size_t k = 0; k < lasts.size(); ++k) {
            counts[k] = countScalar(termOf(run, static_cast<std::uint32_t>(k)), first, lasts[k]);
        }
        return;
    }
    const auto together = static_cast<std::size_t>(row->blocks->termsPerLoad);
    for (std::size_t k = 0; k < lasts.size(); k += together) {
        const std::size_t size = std::min(together, lasts.size() - k);
        const auto skipped = static_cast<std::uint32_t>(k);
        countTogether(*row->blocks, first, TermRun{termOf(run, skipped), run.step + skipped},
                      lasts.subspan(k, size), counts.subspan(k, size));
    }
}

}  // namespace trigroups
