#include "app/term_divisor_counts.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

namespace trigroups {
namespace {

// i or i + 1 for the last term: the largest odd factor that a term has.
constexpr std::uint32_t kLargestOdd = kLastTermIndex;

// d(k) for odd k, at index k / 2, from 1 to the end of the last sieve: at most 120, a byte
// each. In static storage, as the program runs on stacks of a few KiB. Each entry that a sieve
// writes is d(k), so a shorter sieve after a longer one leaves the rest right.
std::array<std::uint8_t, kLargestOdd / 2U + 1U> oddDivisorCounts;

std::uint8_t& countOfOdd(std::uint32_t k) noexcept {
    return oddDivisorCounts[k / 2U];
}

// d(k) = (e1 + 1) (e2 + 1) ... for k = p1^e1 p2^e2 ...: each count starts at 1, and each odd
// prime p multiplies it by e + 1 for the one power q = p^e of which k is a multiple and k / q
// is not. A count still 1 when the sweep reaches it is a prime's: a composite's smallest prime
// factor is below it and has multiplied its count already. Additions and multiplications only.
void sieveOddDivisorCounts(std::uint32_t last) noexcept {
    for (std::uint32_t k = 1; k <= last; k += 2U) {
        countOfOdd(k) = 1;
    }
    for (std::uint32_t p = 3; p <= last; p += 2U) {
        if (countOfOdd(p) != 1) {
            continue;
        }
        std::uint32_t exponent = 1;
        for (std::uint64_t power = p; power <= last; power *= p, ++exponent) {
            const auto q = static_cast<std::uint32_t>(power);
            // The odd multiples k = q m, m = 1, 3, 5, ...: m is a multiple of p first at
            // m = p, after (p - 1) / 2 others, and then at every p-th.
            std::uint32_t untilMultipleOfP = (p - 1U) / 2U;
            for (std::uint32_t k = q; k <= last; k += 2U * q) {
                if (untilMultipleOfP == 0) {
                    untilMultipleOfP = p - 1U;
                    continue;
                }
                --untilMultipleOfP;
                countOfOdd(k) = static_cast<std::uint8_t>(countOfOdd(k) * (exponent + 1U));
            }
        }
    }
}

}  // namespace

TermDivisorCounts::TermDivisorCounts(std::int32_t lastIndex) noexcept {
    // The odd factors of T(2) .. T(lastIndex) are i + 1 or i, and so at most lastIndex + 1.
    sieveOddDivisorCounts(static_cast<std::uint32_t>(lastIndex) + 1U);
}

// Of i and i + 1 one is even, 2^s o' with o' odd (s >= 1), and one odd, o; they share no prime
// factor, so T(i) = o 2^(s - 1) o' is a product of coprime o, 2^(s - 1) and o', and d is
// multiplicative: d(T(i)) = d(o) s d(o').
std::int32_t TermDivisorCounts::of(std::int32_t termIndex) const noexcept {
    const auto i = static_cast<std::uint32_t>(termIndex);
    const bool iIsEven = (i & 1U) == 0;
    const std::uint32_t odd = iIsEven ? i + 1U : i;
    const std::uint32_t even = iIsEven ? i : i + 1U;
    const auto twos = static_cast<std::uint32_t>(std::countr_zero(even));
    return static_cast<std::int32_t>(std::uint32_t{countOfOdd(odd)} * twos *
                                     std::uint32_t{countOfOdd(even >> twos)});
}

}  // namespace trigroups
