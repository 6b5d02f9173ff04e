/*
 * Computes with six-byte reals in integer arithmetic alone. Operands are unpacked into a biased
 * exponent, a sign and a 40-bit significand, worked on in 64 or 128 bits, rounded with a half
 * going away from zero, and packed again. Square root, decimal scaling and digit extraction are
 * built from these basic operations, so their intermediate roundings are part of the result, and
 * formatting works on the extracted digits. An exponent byte of 0 means zero whatever the other
 * bytes hold, and failures come back as an error code beside zero bytes.
 */
#include "tests/support/real6_reference.h"

#include <cstddef>

namespace trigroups::reference {
namespace {

__extension__ typedef unsigned __int128 Wide;

constexpr std::uint16_t kDivisionByZero = 200;
constexpr std::uint16_t kOverflow = 205;
constexpr std::uint16_t kInvalid = 207;

constexpr std::uint64_t kHidden = std::uint64_t{1} << 39U;
// Addition works on significands times 256, so a normal one lies from 2^47 up to, but not
// including, 2^48.
constexpr std::uint64_t kWindowCarry = std::uint64_t{1} << 48U;
constexpr std::uint64_t kWindowTop = std::uint64_t{1} << 47U;

// Stands for significand * 2^(exponent - 168); 1.0 is exponent 129 with significand 2^39.
struct Unpacked {
    std::int32_t exponent;  // the biased byte, 0 for zero
    bool negative;
    std::uint64_t significand;  // hidden bit included
};

// Puts in the hidden bit without looking at the exponent, so callers must deal with a zero operand
// first.
Unpacked unpack(const Bytes6& x) {
    std::uint64_t fraction = x[5] & 0x7FU;
    for (std::size_t i = 4; i >= 1; --i) {
        fraction = fraction * 256U + x[i];
    }
    return Unpacked{x[0], (x[5] & 0x80U) != 0, kHidden + fraction};
}

// exponent 1..255, significand 2^39..2^40-1.
Bytes6 pack(std::int32_t exponent, bool negative, std::uint64_t significand) {
    Bytes6 x{};
    x[0] = static_cast<std::uint8_t>(exponent);
    // Without the hidden bit 39 bits remain, so byte 5 stays below 0x80 and its top bit is free
    // for the sign.
    std::uint64_t fraction = significand - kHidden;
    for (std::size_t i = 1; i <= 5; ++i) {
        x[i] = static_cast<std::uint8_t>(fraction % 256U);
        fraction /= 256U;
    }
    if (negative) {
        x[5] = static_cast<std::uint8_t>(x[5] + 0x80U);
    }
    return x;
}

RealOutcome ok(const Bytes6& x) {
    return RealOutcome{x, 0};
}

RealOutcome zero() {
    return RealOutcome{Bytes6{}, 0};
}

RealOutcome failed(std::uint16_t error) {
    return RealOutcome{Bytes6{}, error};
}

Bytes6 withSignInverted(Bytes6 x) {
    x[5] = static_cast<std::uint8_t>(x[5] ^ 0x80U);
    return x;
}

// The shared end of multiply and divide: m already rounded, possibly 2^40.
RealOutcome finish(std::int32_t exponent, bool negative, std::uint64_t m) {
    // Rounding can carry 2^40 - 1 up to 2^40. This must be settled before the range checks:
    // exponent 0 may rise to a valid 1, and 255 to an overflow.
    if (m == 2 * kHidden) {
        m = kHidden;
        exponent += 1;
    }
    if (exponent <= 0) {
        return zero();
    }
    if (exponent >= 256) {
        return failed(kOverflow);
    }
    return ok(pack(exponent, negative, m));
}

RealOutcome ten() {
    return ok(fromInt32(10));
}

std::int32_t floorOf(std::int32_t numerator, std::int32_t denominator) {
    std::int32_t quotient = numerator / denominator;
    // C++ division truncates toward zero, so a negative inexact quotient goes down one more: -72 /
    // 256 gives 0, and the floor is -1. The denominator must be positive.
    if (numerator % denominator != 0 && numerator < 0) {
        quotient -= 1;
    }
    return quotient;
}

}  // namespace

Bytes6 fromInt32(std::int32_t n) {
    if (n == 0) {
        return Bytes6{};
    }
    const bool negative = n < 0;
    // Widened before negation, as the magnitude of INT32_MIN does not fit in 32 bits.
    const std::uint64_t magnitude = negative
                                        ? static_cast<std::uint64_t>(-static_cast<std::int64_t>(n))
                                        : static_cast<std::uint64_t>(n);
    std::int32_t top = 31;
    while ((magnitude >> static_cast<std::uint32_t>(top)) == 0) {
        --top;
    }
    // Exact, since a 32-bit magnitude fits in 40 bits. For 10 the top bit is 3, so the exponent is
    // 132 and the significand 10 * 2^36.
    return pack(129 + top, negative, magnitude << static_cast<std::uint32_t>(39 - top));
}

RealOutcome add(const Bytes6& a, const Bytes6& b) {
    if (b[0] == 0) {
        return ok(a);
    }
    if (a[0] == 0) {
        return ok(b);
    }
    // With equal exponents b counts as large even if its significand is the smaller, which is why
    // the subtraction below checks the order again.
    const bool aLarge = a[0] > b[0];
    const Unpacked large = unpack(aLarge ? a : b);
    const Unpacked small = unpack(aLarge ? b : a);
    const std::int32_t gap = large.exponent - small.exponent;
    // Shifted by 41, the small operand would be under 128 in the window, less than half a unit in
    // the large one's last place.
    if (gap >= 41) {
        return ok(aLarge ? a : b);
    }
    const std::uint64_t x = large.significand * 256U;
    // Eight guard bits lie below the significand. A gap up to 8 loses nothing; beyond that, the
    // bits shifted out are dropped and do not affect the rounding.
    const std::uint64_t y = (small.significand * 256U) >> static_cast<std::uint32_t>(gap);
    std::int32_t exponent = large.exponent;
    std::uint64_t window = 0;
    bool negative = false;
    if (large.negative == small.negative) {
        window = x + y;
        negative = large.negative;
        // 1.0 + 1.0 gives 2^47 + 2^47 = 2^48, which is halved while the exponent goes from 129 to
        // 130.
        if (window >= kWindowCarry) {
            window /= 2U;
            exponent += 1;
            if (exponent == 256) {
                return failed(kOverflow);
            }
        }
    } else {
        if (y >= x) {
            window = y - x;
            negative = small.negative;
        } else {
            window = x - y;
            negative = large.negative;
        }
        if (window == 0) {
            return zero();
        }
        // Cancellation leaves leading zeros. For 2.0 - 1.5 the window is 2^45, so two doublings
        // take the exponent from 130 to 128, which is 0.5. A result that would need exponent 0
        // becomes zero.
        while ((window & kWindowTop) == 0) {
            window *= 2U;
            exponent -= 1;
            if (exponent == 0) {
                return zero();
            }
        }
    }
    // Adds half of the last kept place, so guard bits of 128 round up and 127 do not.
    window += 128U;
    if (window >= kWindowCarry) {
        window = kWindowTop;
        exponent += 1;
    }
    if (exponent == 256) {
        return failed(kOverflow);
    }
    return ok(pack(exponent, negative, window / 256U));
}

RealOutcome subtract(const Bytes6& a, const Bytes6& b) {
    return add(a, withSignInverted(b));
}

RealOutcome multiply(const Bytes6& a, const Bytes6& b) {
    if (a[0] == 0 || b[0] == 0) {
        return zero();
    }
    const Unpacked x = unpack(a);
    const Unpacked y = unpack(b);
    const Wide product = static_cast<Wide>(x.significand) * y.significand;
    std::int32_t exponent = 0;
    std::uint32_t dropped = 0;
    // The product of two significands lies in [2^78, 2^80), so dropping 39 or 40 bits leaves 40.
    // For 1.5 * 1.5 it is 2.25 * 2^78, so 40 are dropped and the exponent is 129 + 129 - 128 =
    // 130.
    if (product >= (Wide{1} << 79U)) {
        exponent = x.exponent + y.exponent - 128;
        dropped = 40;
    } else {
        exponent = x.exponent + y.exponent - 129;
        dropped = 39;
    }
    const Wide unit = Wide{1} << dropped;
    auto m = static_cast<std::uint64_t>(product / unit);
    if (2U * (product % unit) >= unit) {
        m += 1;
    }
    return finish(exponent, x.negative != y.negative, m);
}

RealOutcome divide(const Bytes6& a, const Bytes6& b) {
    // Tested before the dividend, so zero divided by zero is a division error too.
    if (b[0] == 0) {
        return failed(kDivisionByZero);
    }
    if (a[0] == 0) {
        return zero();
    }
    const Unpacked x = unpack(a);
    const Unpacked y = unpack(b);
    std::int32_t exponent = 0;
    Wide numerator = 0;
    // The shift is chosen to bring the quotient into [2^39, 2^40). For 1.0 / 3.0 the dividend's
    // significand is the smaller, so it is shifted by 40 and the exponent is 129 - 130 + 128 =
    // 127.
    if (x.significand >= y.significand) {
        exponent = x.exponent - y.exponent + 129;
        numerator = static_cast<Wide>(x.significand) << 39U;
    } else {
        exponent = x.exponent - y.exponent + 128;
        numerator = static_cast<Wide>(x.significand) << 40U;
    }
    auto m = static_cast<std::uint64_t>(numerator / y.significand);
    if (2U * (numerator % y.significand) >= y.significand) {
        m += 1;
    }
    return finish(exponent, x.negative != y.negative, m);
}

std::int32_t compare(const Bytes6& a, const Bytes6& b) {
    const bool aNegative = (a[5] & 0x80U) != 0;
    const bool bNegative = (b[5] & 0x80U) != 0;
    // The sign bits decide before any test for zero, so a zero with its sign bit set orders below
    // one without.
    if (aNegative != bNegative) {
        return aNegative ? -1 : 1;
    }
    std::int32_t magnitudeOrder = 0;
    if (a[0] != b[0]) {
        magnitudeOrder = a[0] < b[0] ? -1 : 1;
    } else if (a[0] != 0) {
        const std::uint64_t fa = unpack(a).significand;
        const std::uint64_t fb = unpack(b).significand;
        if (fa != fb) {
            magnitudeOrder = fa < fb ? -1 : 1;
        }
    }
    // Among negative values the larger magnitude is the smaller number.
    return aNegative ? -magnitudeOrder : magnitudeOrder;
}

IntOutcome trunc(const Bytes6& a) {
    // An exponent above 160 means a magnitude of at least 2^32, and one up to 128 means less than
    // 1. The shift below therefore stays between 8 and 39.
    if (a[0] > 160) {
        return IntOutcome{0, kInvalid};
    }
    if (a[0] <= 128) {
        return IntOutcome{0, 0};
    }
    const Unpacked x = unpack(a);
    const auto magnitude =
        static_cast<std::int64_t>(x.significand >> static_cast<std::uint32_t>(168 - x.exponent));
    if (magnitude == 0) {
        return IntOutcome{0, 0};
    }
    const std::int64_t value = x.negative ? -magnitude : magnitude;
    // Exponent 160 still covers magnitudes from 2^31, of which just -2^31 fits.
    if (value < INT32_MIN || value > INT32_MAX) {
        return IntOutcome{0, kInvalid};
    }
    return IntOutcome{static_cast<std::int32_t>(value), 0};
}

// Newton's iteration: each round replaces y by the mean of a / y and y, and it ends when the step
// between two rounds is small enough.
RealOutcome sqrt(const Bytes6& a) {
    if (a[0] == 0) {
        return ok(a);
    }
    if ((a[5] & 0x80U) != 0) {
        return failed(kInvalid);
    }
    Bytes6 y = a;
    // Halving the exponent gives a start near the root: for 4.0 the byte 131 becomes 129, so y
    // starts at 1.0 and the first round gives 2.5.
    y[0] = static_cast<std::uint8_t>(a[0] / 2 + 64);
    // This lies 20 below the starting exponent. As the error roughly squares each round, a step
    // that small leaves an error near the 40-bit precision.
    const std::int32_t threshold = a[0] / 2 + 44;
    while (true) {
        const RealOutcome q = divide(a, y);
        const RealOutcome t = add(q.bytes, y);
        if (q.error != 0 || t.error != 0 || t.bytes[0] <= 1) {
            return failed(kInvalid);  // cannot happen for a positive operand
        }
        Bytes6 next = t.bytes;
        // Lowering the exponent byte by one halves the sum without rounding.
        next[0] = static_cast<std::uint8_t>(next[0] - 1);
        const RealOutcome d = subtract(next, y);
        y = next;
        if (d.bytes[0] < threshold) {
            return ok(y);
        }
    }
}

// Gives 10^(4k). The callers' limit of 38 keeps k at 9 or below, and 10^36 fits in 128 bits.
Bytes6 powerOfTenEntry(std::uint32_t k) {
    Wide power = 1;
    for (std::uint32_t i = 0; i < 4U * k; ++i) {
        power *= 10U;
    }
    std::int32_t length = 0;
    while ((power >> static_cast<std::uint32_t>(length)) != 0) {
        ++length;
    }
    // Powers up to 10^12 have at most 40 bits and are held exactly; longer ones are cut to 40 bits
    // and rounded.
    if (length <= 40) {
        const auto m = static_cast<std::uint64_t>(power << static_cast<std::uint32_t>(40 - length));
        return pack(128 + length, false, m);
    }
    const Wide unit = Wide{1} << static_cast<std::uint32_t>(length - 40);
    auto m = static_cast<std::uint64_t>(power / unit);
    if (2U * (power % unit) >= unit) {
        m += 1;
    }
    return finish(128 + length, false, m).bytes;
}

RealOutcome scaleByPowerOfTen(const Bytes6& x, std::int32_t n) {
    if (n < -38 || n > 38) {
        return failed(kOverflow);
    }
    const std::int32_t magnitude = n < 0 ? -n : n;
    RealOutcome power = ok(powerOfTenEntry(static_cast<std::uint32_t>(magnitude / 4)));
    for (std::int32_t i = 0; i < magnitude % 4; ++i) {
        // For n = -6 the table entry is 10^4 and two multiplications by ten follow, each rounded
        // on its own.
        power = multiply(power.bytes, ten().bytes);
    }
    // Negative powers divide, since the reciprocal of a power of ten is not exact in binary.
    return n >= 0 ? multiply(x, power.bytes) : divide(x, power.bytes);
}

Digits realDigits(const Bytes6& value) {
    Digits record{};
    if (value[0] == 0) {
        return record;
    }
    Bytes6 w = value;
    w[5] = static_cast<std::uint8_t>(w[5] & 0x7FU);
    const std::int32_t e = w[0] - 128;
    // 77 / 256 is close to the decimal logarithm of 2, so this estimates the decimal exponent from
    // the binary one. For 8.0, e is 4 and the estimate is 313 / 256 = 1.
    std::int32_t estimate = floorOf(77 * e + 5, 256);
    // The smallest exponents estimate -39, but scaling accepts at most 38; the step below makes up
    // the missing factor of ten.
    if (estimate == -39) {
        estimate = -38;
    }
    w = scaleByPowerOfTen(w, -estimate).bytes;
    record.exponent = estimate;
    // Below 129 the scaled value is less than 1, so the estimate was one too high: 8.0 became 0.8
    // and goes back to 8 with exponent 0.
    if (w[0] < 129) {
        w = multiply(w, ten().bytes).bytes;
        record.exponent = estimate - 1;
    }
    // w = M / 2^(168 - exponent byte): long division of the exact rational, one digit a step.
    const Unpacked scaled = unpack(w);
    const Wide denominator = Wide{1} << static_cast<std::uint32_t>(168 - scaled.exponent);
    Wide numerator = scaled.significand;
    for (std::uint8_t& digit : record.digits) {
        digit = static_cast<std::uint8_t>(numerator / denominator);
        numerator = (numerator % denominator) * 10U;
    }
    return record;
}

std::string formatReal6(const Bytes6& value, std::int32_t decimals) {
    // A count of 0 or more asks for fixed notation with that many decimals; a negative one asks
    // for an exponent form with that many significant digits.
    const std::int32_t d = decimals > 11 ? 11 : (decimals < -11 ? -11 : decimals);
    const Digits record = realDigits(value);
    const bool negative = (value[5] & 0x80U) != 0;
    std::int32_t exponent = record.exponent;
    std::array<std::uint8_t, 12> digits = record.digits;

    // The number of leading digits to keep: 12.34 with two decimals has exponent 1 and keeps 4.
    std::int32_t kept = d >= 0 ? d + exponent + 1 : -d;
    // The value is too small to reach the last decimal even by rounding, as 0.0004 with two
    // decimals, so zeros are shown.
    if (d >= 0 && kept < 0) {
        kept = 0;
    } else {
        // The digit after the last kept one decides the rounding, so of 12 digits at most 11 can
        // be kept.
        if (kept > 11) {
            kept = 11;
        }
        if (digits[static_cast<std::size_t>(kept)] >= 5) {
            std::int32_t at = kept - 1;
            // Carries through nines. 9.96 with one decimal keeps 9 9, and the 6 turns both to 0;
            // the carry leaves a single digit 1 with exponent 1, shown as 10.0.
            while (at >= 0 && digits[static_cast<std::size_t>(at)] == 9) {
                digits[static_cast<std::size_t>(at)] = 0;
                --at;
            }
            if (at >= 0) {
                digits[static_cast<std::size_t>(at)] += 1;
            } else {
                digits[0] = 1;
                kept = 1;
                exponent += 1;
            }
        }
    }
    const auto digitAt = [&](std::int32_t position) -> char {
        // Zeros fill both sides: 0.05 with three decimals asks for positions -1, 0 and 1 and gets
        // 0, 5, 0.
        if (position < 0 || position >= kept) {
            return '0';
        }
        return static_cast<char>('0' + digits[static_cast<std::size_t>(position)]);
    };

    std::string text;
    if (d >= 0) {
        // Taken from the sign bit, so -0.001 with two decimals prints as -0.00.
        if (negative) {
            text += '-';
        }
        if (exponent < 0) {
            text += '0';
        } else {
            for (std::int32_t j = 0; j <= exponent; ++j) {
                text += digitAt(j);
            }
        }
        if (d > 0) {
            text += '.';
            for (std::int32_t j = exponent + 1; j <= exponent + d; ++j) {
                text += digitAt(j);
            }
        }
        return text;
    }
    const std::int32_t significant = -d;
    // A blank holds the place of the sign, so both signs take the same width: 1234.5 with d = -3
    // prints as a blank and 1.23E+03.
    text += negative ? '-' : ' ';
    text += digitAt(0);
    if (significant > 1) {
        text += '.';
        for (std::int32_t j = 1; j < significant; ++j) {
            text += digitAt(j);
        }
    }
    text += 'E';
    text += exponent >= 0 ? '+' : '-';
    const std::int32_t shown = exponent < 0 ? -exponent : exponent;
    text += static_cast<char>('0' + shown / 10);
    text += static_cast<char>('0' + shown % 10);
    return text;
}

std::int32_t fieldDecimals(std::int32_t width, std::int32_t decimals) {
    if (decimals >= 0) {
        return decimals;
    }
    // Sign, point and four exponent characters take 6 places. Width 10 gives -4, four significant
    // digits; narrower fields still get two.
    const std::int32_t fromWidth = 6 - width;
    return fromWidth > -2 ? -2 : fromWidth;
}

}  // namespace trigroups::reference
