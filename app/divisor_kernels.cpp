#include "app/divisor_kernels.h"

#include <array>
#include <bit>
#include <cstddef>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define TRIGROUPS_X86_KERNELS 1
#else
#define TRIGROUPS_X86_KERNELS 0
#endif

namespace trigroups {
namespace {

// Entries up to the end of the block of 8 that holds kLargestTrialDivisor.
constexpr std::size_t kTableSize = (kLargestTrialDivisor + 8) & ~std::size_t{7};

// For j = 2^t * o with o odd: o's inverse mod 2^32, and the limit of oddPartDivides. Lanes of 8
// divisors load 32 aligned bytes.
struct DivisorTables {
    alignas(32) std::array<std::uint32_t, kTableSize> oddInverse;
    alignas(32) std::array<std::uint32_t, kTableSize> oddQuotientLimit;
};

DivisorTables tables;

bool kernelForced = false;
DivisorKernel forcedKernel = DivisorKernel::scalar;

constexpr std::uint32_t oddQuotientLimit(std::uint32_t oddBits) noexcept {
    return UINT32_MAX >> oddBits;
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

#if TRIGROUPS_X86_KERNELS

// In a block of 8 divisors 8b + r, lane r >= 1 has the power of two of r, so whether that power
// divides x is the same in every block: a lane counts whether the odd part divides, and the
// lanes whose power does not divide x are dropped once at the end. Lane 0 (8b) is dropped too;
// the caller counts it as the divisors b of x / 8.
constexpr std::array<std::uint32_t, 8> kLaneLowBits = {UINT32_MAX, 0, 1, 0, 3, 0, 1, 0};

// A block's lane r has the block's bit width less the trailing zeros of r, so the lanes' limits
// are the same for every block of one bit width.
constexpr std::array<std::uint32_t, 8> kLaneTrailingZeros = {0, 0, 1, 0, 2, 0, 1, 0};

std::array<std::uint32_t, 8> laneLimits(std::uint32_t blockBits) noexcept {
    std::array<std::uint32_t, 8> limits{};
    for (std::size_t lane = 1; lane < 8; ++lane) {
        limits[lane] = oddQuotientLimit(blockBits - kLaneTrailingZeros[lane]);
    }
    return limits;
}

// The end of the blocks from j on that share j's bit width.
std::int32_t endOfWidth(std::int32_t j, std::int32_t blockEnd) noexcept {
    const std::int32_t nextPower = std::int32_t{1} << std::bit_width(static_cast<std::uint32_t>(j));
    return nextPower < blockEnd ? nextPower : blockEnd;
}

std::array<std::uint32_t, 8> laneKeep(std::uint32_t x) noexcept {
    std::array<std::uint32_t, 8> keep{};
    for (std::size_t lane = 1; lane < 8; ++lane) {
        keep[lane] = (x & kLaneLowBits[lane]) == 0 ? UINT32_MAX : 0U;
    }
    return keep;
}

template <typename Vector>
const Vector* vectorAt(const std::uint32_t* lanes) noexcept {
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): the intrinsics' load type
    return reinterpret_cast<const Vector*>(lanes);
}

const std::uint32_t* entryAt(const std::array<std::uint32_t, kTableSize>& table,
                             std::int32_t j) noexcept {
    return &table[static_cast<std::size_t>(j)];
}

// One block of 8 divisors from j: each lane adds 1 when the odd part of its divisor divides x.
__attribute__((target("avx2"))) inline __m256i countBlockAvx2(__m256i xs, __m256i limits,
                                                              std::int32_t j,
                                                              __m256i counts) noexcept {
    const __m256i inverse = _mm256_load_si256(vectorAt<__m256i>(entryAt(tables.oddInverse, j)));
    const __m256i image = _mm256_mullo_epi32(xs, inverse);
    const __m256i divides = _mm256_cmpeq_epi32(_mm256_min_epu32(image, limits), image);
    return _mm256_sub_epi32(counts, divides);
}

// Four lanes of a block, from j.
__attribute__((target("sse4.1"))) inline __m128i countLanesSse41(__m128i xs, __m128i limits,
                                                                 std::int32_t j,
                                                                 __m128i counts) noexcept {
    const __m128i inverse = _mm_load_si128(vectorAt<__m128i>(entryAt(tables.oddInverse, j)));
    const __m128i image = _mm_mullo_epi32(xs, inverse);
    const __m128i divides = _mm_cmpeq_epi32(_mm_min_epu32(image, limits), image);
    return _mm_sub_epi32(counts, divides);
}

__attribute__((target("avx2"))) std::int32_t countBlocksAvx2(std::uint32_t x,
                                                             std::int32_t blockFirst,
                                                             std::int32_t blockEnd) noexcept {
    const __m256i xs = _mm256_set1_epi32(static_cast<int>(x));
    __m256i counts0 = _mm256_setzero_si256();
    __m256i counts1 = _mm256_setzero_si256();
    for (std::int32_t j = blockFirst; j < blockEnd;) {
        const std::int32_t runEnd = endOfWidth(j, blockEnd);
        const std::array<std::uint32_t, 8> limitLanes =
            laneLimits(static_cast<std::uint32_t>(std::bit_width(static_cast<std::uint32_t>(j))));
        const __m256i limits = _mm256_loadu_si256(vectorAt<__m256i>(limitLanes.data()));
        for (; j + 16 <= runEnd; j += 16) {
            counts0 = countBlockAvx2(xs, limits, j, counts0);
            counts1 = countBlockAvx2(xs, limits, j + 8, counts1);
        }
        if (j < runEnd) {
            counts0 = countBlockAvx2(xs, limits, j, counts0);
            j += 8;
        }
    }
    const std::array<std::uint32_t, 8> keep = laneKeep(x);
    const __m256i kept = _mm256_and_si256(_mm256_add_epi32(counts0, counts1),
                                          _mm256_loadu_si256(vectorAt<__m256i>(keep.data())));
    std::array<std::uint32_t, 8> lanes{};
    _mm256_storeu_si256(
        // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): the intrinsics' store type
        reinterpret_cast<__m256i*>(lanes.data()), kept);
    std::uint32_t sum = 0;
    for (const std::uint32_t lane : lanes) {
        sum += lane;
    }
    return static_cast<std::int32_t>(sum);
}

__attribute__((target("sse4.1"))) std::int32_t countBlocksSse41(std::uint32_t x,
                                                                std::int32_t blockFirst,
                                                                std::int32_t blockEnd) noexcept {
    const __m128i xs = _mm_set1_epi32(static_cast<int>(x));
    __m128i countsLow = _mm_setzero_si128();
    __m128i countsHigh = _mm_setzero_si128();
    for (std::int32_t j = blockFirst; j < blockEnd;) {
        const std::int32_t runEnd = endOfWidth(j, blockEnd);
        const std::array<std::uint32_t, 8> limitLanes =
            laneLimits(static_cast<std::uint32_t>(std::bit_width(static_cast<std::uint32_t>(j))));
        const __m128i limitsLow = _mm_loadu_si128(vectorAt<__m128i>(limitLanes.data()));
        const __m128i limitsHigh = _mm_loadu_si128(vectorAt<__m128i>(&limitLanes[4]));
        for (; j < runEnd; j += 8) {
            countsLow = countLanesSse41(xs, limitsLow, j, countsLow);
            countsHigh = countLanesSse41(xs, limitsHigh, j + 4, countsHigh);
        }
    }
    const std::array<std::uint32_t, 8> keep = laneKeep(x);
    const __m128i kept =
        _mm_add_epi32(_mm_and_si128(countsLow, _mm_loadu_si128(vectorAt<__m128i>(keep.data()))),
                      _mm_and_si128(countsHigh, _mm_loadu_si128(vectorAt<__m128i>(&keep[4]))));
    std::array<std::uint32_t, 4> lanes{};
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): the intrinsics' store type
    _mm_storeu_si128(reinterpret_cast<__m128i*>(lanes.data()), kept);
    return static_cast<std::int32_t>(lanes[0] + lanes[1] + lanes[2] + lanes[3]);
}

#endif

// The blocks of 8 from blockFirst (a multiple of 8, at least 8) up to blockEnd (exclusive), in
// lanes 1 to 7.
std::int32_t countBlocks(DivisorKernel kernel, std::uint32_t x, std::int32_t blockFirst,
                         std::int32_t blockEnd) noexcept {
#if TRIGROUPS_X86_KERNELS
    if (kernel == DivisorKernel::avx2) {
        return countBlocksAvx2(x, blockFirst, blockEnd);
    }
    if (kernel == DivisorKernel::sse41) {
        return countBlocksSse41(x, blockFirst, blockEnd);
    }
#endif
    std::int32_t count = 0;
    for (std::int32_t block = blockFirst; block < blockEnd; block += 8) {
        count += countScalar(x, block + 1, block + 7);
    }
    return count;
}

}  // namespace

bool kernelSupported(DivisorKernel kernel) noexcept {
    switch (kernel) {
        case DivisorKernel::scalar:
            return true;
#if TRIGROUPS_X86_KERNELS
        case DivisorKernel::sse41:
            return static_cast<bool>(__builtin_cpu_supports("sse4.1"));
        case DivisorKernel::avx2:
            return static_cast<bool>(__builtin_cpu_supports("avx2"));
#endif
        default:
            return false;
    }
}

const char* kernelName(DivisorKernel kernel) noexcept {
    switch (kernel) {
        case DivisorKernel::sse41:
            return "sse4.1";
        case DivisorKernel::avx2:
            return "avx2";
        default:
            return "scalar";
    }
}

DivisorKernel prepareDivisorKernel() noexcept {
    buildTables();
    if (kernelForced) {
        return forcedKernel;
    }
    for (const DivisorKernel kernel : {DivisorKernel::avx2, DivisorKernel::sse41}) {
        if (kernelSupported(kernel)) {
            return kernel;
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
    if (kernel == DivisorKernel::scalar) {
        return countScalar(x, first, last);
    }
    std::int32_t count = 0;
    for (;;) {
        const std::int32_t blockFirst = (first + 7) & ~7;
        const std::int32_t blockEnd = (last + 1) & ~7;
        if (blockFirst >= blockEnd) {
            return count + countScalar(x, first, last);
        }
        count += countScalar(x, first, blockFirst - 1) + countScalar(x, blockEnd, last) +
                 countBlocks(kernel, x, blockFirst, blockEnd);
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
