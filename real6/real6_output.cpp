#include "real6/real6_output.h"

#include <cstddef>
#include <cstdint>

#include "real6/real6_inline.h"
#include "real6/real6_layout.h"

namespace trigroups::real6 {

// Bytes 0 to 5 of the Real6 nearest to 10^(4k); the output test derives them again from the
// exact powers.
const std::array<Real6, kPowersOfTenCount> powersOfTen = {{
    {{0x81, 0x00, 0x00, 0x00, 0x00, 0x00}},  // 1
    {{0x8E, 0x00, 0x00, 0x00, 0x40, 0x1C}},  // 10^4
    {{0x9B, 0x00, 0x00, 0x20, 0xBC, 0x3E}},  // 10^8
    {{0xA8, 0x00, 0x10, 0xA5, 0xD4, 0x68}},  // 10^12
    {{0xB6, 0x04, 0xBF, 0xC9, 0x1B, 0x0E}},  // 10^16
    {{0xC3, 0xAC, 0xC5, 0xEB, 0x78, 0x2D}},  // 10^20
    {{0xD0, 0xCD, 0xCE, 0x1B, 0xC2, 0x53}},  // 10^24
    {{0xDE, 0xF9, 0x78, 0x39, 0x3F, 0x01}},  // 10^28
    {{0xEB, 0x2B, 0xA8, 0xAD, 0xC5, 0x1D}},  // 10^32
    {{0xF8, 0xC9, 0x7B, 0xCE, 0x97, 0x40}},  // 10^36
}};

namespace {

constexpr Real6 kTen = storeBits(fromInt32Bits(10));

constexpr std::uint8_t kMinus = '-';
constexpr std::uint8_t kPlus = '+';
constexpr std::uint8_t kBlank = ' ';
constexpr std::uint8_t kPoint = '.';
constexpr std::uint8_t kExponentLetter = 'E';

constexpr std::int16_t kLargestDecimals = 11;
constexpr std::int16_t kLargestRetainedDigits = 11;

// The multiplications by ten that complete a power of ten cannot overflow: the largest power
// built, 10^38, lies below the largest Real6. Their error field is therefore never set.
Real6 timesTen(Real6 value) noexcept {
    return tryMultiply(value, kTen).value;
}

Real6 powerOfTen(std::uint32_t magnitude) noexcept {
    Real6 power = powersOfTen[magnitude / 4U];
    for (std::uint32_t step = 0; step < magnitude % 4U; ++step) {
        power = timesTen(power);
    }
    return power;
}

// x * 10^n for n in -38..38, as tryMultiply or tryDivide reports it.
Real6Result scaleInRange(Real6 x, std::int32_t n) noexcept {
    const std::uint32_t magnitude =
        n >= 0 ? static_cast<std::uint32_t>(n) : static_cast<std::uint32_t>(-n);
    const Real6 power = powerOfTen(magnitude);
    return n >= 0 ? tryMultiply(x, power) : tryDivide(x, power);
}

// floor(numerator / 256) for a numerator of either sign.
constexpr std::int32_t floorDivideBy256(std::int32_t numerator) noexcept {
    return numerator >= 0 ? numerator / 256 : -((255 - numerator) / 256);
}

// The bias of the exponent byte when the significand is read as 0.5 to 1, as the estimate of the
// decimal exponent takes it.
constexpr std::int32_t kHalfToOneBias = static_cast<std::int32_t>(kExponentBias) - 1;

// First estimate of the decimal exponent from the binary one.
std::int32_t estimateDecimalExponent(std::int32_t binaryExponent) noexcept {
    const std::int32_t estimate = floorDivideBy256(77 * binaryExponent + 5);
    // Only the smallest exponent byte gives -39, for which 10^39 is out of the table's range.
    return estimate == -39 ? -38 : estimate;
}

std::uint32_t exponentByteOf(Real6 value) noexcept {
    return exponentOf(loadBits(value));
}

bool isNegative(Real6 value) noexcept {
    return signOf(loadBits(value)) != 0;
}

Real6 magnitudeOf(Real6 value) noexcept {
    return storeBits(loadBits(value) & ~kSignBit);
}

// The scaled value w (1 <= w < 10) as a fixed-point number with 4 integer and 44 fraction
// bits: w = significand * 2^(e - 168), so the significand moves up by e - 124 (5 to 8) bits.
constexpr std::uint32_t kFixedPointFractionBits = 44;

std::uint64_t toFixedPoint(Real6 scaled) noexcept {
    const std::uint32_t shift =
        exponentByteOf(scaled) - (kIntegerSignificandExponent - kFixedPointFractionBits);
    return significandOf(loadBits(scaled)) << shift;
}

void extractDigits(std::uint64_t fixedPoint, Real6Digits& record) noexcept {
    constexpr std::uint64_t kFixedPointFractionMask =
        (std::uint64_t{1} << kFixedPointFractionBits) - 1U;
    for (std::uint8_t& digit : record.digits) {
        digit = static_cast<std::uint8_t>(fixedPoint >> kFixedPointFractionBits);
        fixedPoint = (fixedPoint & kFixedPointFractionMask) * 10U;
    }
}

std::int16_t clampDecimals(std::int16_t decimals) noexcept {
    if (decimals > kLargestDecimals) {
        return kLargestDecimals;
    }
    if (decimals < -kLargestDecimals) {
        return -kLargestDecimals;
    }
    return decimals;
}

// The digits that survive rounding; a position at or past count reads as 0.
struct RetainedDigits {
    std::array<std::uint8_t, kRealDigitCount> digits;
    std::size_t count;
    std::int32_t exponent;

    std::uint8_t at(std::int32_t position) const noexcept {
        if (position < 0 || static_cast<std::size_t>(position) >= count) {
            return 0;
        }
        return digits[static_cast<std::size_t>(position)];
    }
};

std::int32_t retainedDigitCount(std::int16_t decimals, std::int32_t exponent) noexcept {
    if (decimals >= 0) {
        return decimals + exponent + 1;
    }
    return -decimals;
}

// Half up on the single digit after the retained ones, carrying through nines; a carry past
// the first digit leaves the single digit 1 one decimal place higher.
void roundHalfUp(RetainedDigits& retained) noexcept {
    if (retained.count >= kRealDigitCount || retained.digits[retained.count] < 5U) {
        return;
    }
    for (std::size_t index = retained.count; index-- > 0;) {
        std::uint8_t& digit = retained.digits[index];
        if (digit < 9U) {
            ++digit;
            return;
        }
        digit = 0;
    }
    retained.digits[0] = 1;
    retained.count = 1;
    ++retained.exponent;
}

RetainedDigits retainDigits(const Real6Digits& record, std::int16_t decimals) noexcept {
    RetainedDigits retained{record.digits, 0, record.exponent};
    const std::int32_t wanted = retainedDigitCount(decimals, record.exponent);
    if (wanted < 0) {
        // Nothing is retained: the value shows as zero at this precision, unrounded.
        return retained;
    }
    retained.count = wanted > kLargestRetainedDigits ? std::size_t{kLargestRetainedDigits}
                                                     : static_cast<std::size_t>(wanted);
    roundHalfUp(retained);
    return retained;
}

class TextBuilder {
  public:
    void put(std::uint8_t byte) noexcept { text_.bytes[text_.length++] = byte; }
    void putDigit(std::uint8_t digit) noexcept { put(static_cast<std::uint8_t>('0' + digit)); }
    Real6Text text() const noexcept { return text_; }

  private:
    Real6Text text_{};
};

void writeFixed(const RetainedDigits& retained, std::int16_t decimals, bool negative,
                TextBuilder& builder) noexcept {
    if (negative) {
        builder.put(kMinus);
    }
    if (retained.exponent < 0) {
        builder.putDigit(0);
    } else {
        for (std::int32_t position = 0; position <= retained.exponent; ++position) {
            builder.putDigit(retained.at(position));
        }
    }
    if (decimals > 0) {
        builder.put(kPoint);
        for (std::int32_t place = 1; place <= decimals; ++place) {
            builder.putDigit(retained.at(retained.exponent + place));
        }
    }
}

void writeScientific(const RetainedDigits& retained, std::int16_t decimals, bool negative,
                     TextBuilder& builder) noexcept {
    const std::int32_t significantDigits = -decimals;
    builder.put(negative ? kMinus : kBlank);
    builder.putDigit(retained.at(0));
    if (significantDigits > 1) {
        builder.put(kPoint);
        for (std::int32_t position = 1; position < significantDigits; ++position) {
            builder.putDigit(retained.at(position));
        }
    }
    builder.put(kExponentLetter);
    builder.put(retained.exponent >= 0 ? kPlus : kMinus);
    const std::int32_t magnitude = retained.exponent >= 0 ? retained.exponent : -retained.exponent;
    builder.putDigit(static_cast<std::uint8_t>(magnitude / 10));
    builder.putDigit(static_cast<std::uint8_t>(magnitude % 10));
}

}  // namespace

std::optional<Real6> scaleByPowerOfTen(Real6 x, std::int32_t n) noexcept {
    if (n < -kLargestScalingPower || n > kLargestScalingPower) {
        return std::nullopt;
    }
    // The power is never zero, so tryDivide cannot report 200; only an overflow can fail.
    const Real6Result scaled = scaleInRange(x, n);
    if (scaled.error != 0) {
        return std::nullopt;
    }
    return scaled.value;
}

Real6Digits realDigits(Real6 value) noexcept {
    Real6Digits record{};
    if (exponentByteOf(value) == 0) {
        return record;
    }
    const Real6 magnitude = magnitudeOf(value);
    const std::int32_t estimate =
        estimateDecimalExponent(static_cast<std::int32_t>(exponentByteOf(value)) - kHalfToOneBias);

    // The estimate lies in -38..38 and brings the value between 0.1 and 10, so the scaling
    // cannot overflow and its error field is never set.
    Real6 scaled = scaleInRange(magnitude, -estimate).value;
    std::int32_t exponent = estimate;
    if (exponentByteOf(scaled) < exponentOfPowerOfTwo(0)) {
        scaled = timesTen(scaled);
        --exponent;
    }
    record.exponent = static_cast<std::int16_t>(exponent);
    extractDigits(toFixedPoint(scaled), record);
    return record;
}

Real6Text formatReal6(Real6 value, std::int16_t decimals) noexcept {
    const std::int16_t clamped = clampDecimals(decimals);
    const bool negative = isNegative(value);
    const RetainedDigits retained = retainDigits(realDigits(value), clamped);

    TextBuilder builder;
    if (clamped >= 0) {
        writeFixed(retained, clamped, negative, builder);
    } else {
        writeScientific(retained, clamped, negative, builder);
    }
    return builder.text();
}

std::int16_t decimalsForField(std::int16_t width, std::int16_t decimals) noexcept {
    if (decimals >= 0) {
        return decimals;
    }
    const std::int32_t fromWidth = 6 - std::int32_t{width};
    return static_cast<std::int16_t>(fromWidth < -2 ? fromWidth : -2);
}

Real6Text formatForField(Real6 value, std::int16_t width, std::int16_t decimals) noexcept {
    return formatReal6(value, decimalsForField(width, decimals));
}

}  // namespace trigroups::real6
