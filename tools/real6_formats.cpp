/*
 * Writes a real as text in four formats, each into a caller's fixed area and returning the length
 * used. The functions share one signature, so a caller can pick one as a pointer, and
 * formattedText wraps that choice to return a string. All but the byte dump split the value into
 * fields first and settle an exponent byte of 0 before any other work, since the remaining fields
 * mean nothing then. TextBuilder collects the characters, and FractionDigits supplies the decimals
 * of the exact form one at a time.
 */
#include "tools/real6_formats.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

#include "tools/real6_fields.h"
#include "tools/real6_shortest.h"

namespace trigroups::calc {
namespace {

constexpr std::array<char, 16> kHexDigits{'0', '1', '2', '3', '4', '5', '6', '7',
                                          '8', '9', 'A', 'B', 'C', 'D', 'E', 'F'};
constexpr std::array<char, 16> kLowerHexDigits{'0', '1', '2', '3', '4', '5', '6', '7',
                                               '8', '9', 'a', 'b', 'c', 'd', 'e', 'f'};

// Writes a text at the start of an area. Every format stays within the area by its own
// length bound.
class TextBuilder {
  public:
    explicit TextBuilder(ValueTextArea area) : start_(area.data()), at_(area.data()) {}

    // There is no bounds check. The longest text, "-0." and 167 decimals, takes 170 characters, so
    // a new or longer format has to be measured against kValueTextCapacity.
    void put(char c) { *at_++ = c; }
    void put(std::string_view s) {
        for (const char c : s) {
            put(c);
        }
    }
    void putZeros(std::int32_t count) {
        for (std::int32_t i = 0; i < count; ++i) {
            put('0');
        }
    }
    // The decimal digits of value, most significant first.
    void putDecimal(UInt128 value) {
        // The largest 128-bit value has 39 digits, so 40 places suffice.
        std::array<char, 40> reversed{};
        std::size_t count = 0;
        // The body runs at least once so that 0 is written as "0"; exactText relies on this for
        // the digit before the point.
        do {
            reversed[count++] = static_cast<char>('0' + static_cast<std::uint32_t>(value % 10U));
            value /= 10U;
        } while (value != 0);
        while (count > 0) {
            put(reversed[--count]);
        }
    }
    std::size_t length() const { return static_cast<std::size_t>(at_ - start_); }

  private:
    char* start_;
    char* at_;
};

std::size_t zeroText(std::string_view zero, ValueTextArea area) {
    TextBuilder text(area);
    text.put(zero);
    return text.length();
}

// The fraction bits of M * 2^-s (s > 0) as a fixed-point number whose binary point sits above
// the top of three 64-bit limbs: each multiplication by ten then carries out the next decimal.
// s is at most 167 here, so the bits fit.
class FractionDigits {
  public:
    FractionDigits(std::uint64_t significand, std::uint32_t fractionBits) {
        // Removes the whole part, which exactText has already written. From 64 fraction bits on
        // there is none, as the significand has 40 bits, and a shift by 64 would be undefined.
        const std::uint64_t below = fractionBits >= 64U
                                        ? significand
                                        : significand & ((std::uint64_t{1} << fractionBits) - 1U);
        // Limb 0 is the least significant. For 1.5 there are 39 fraction bits and below is 2^38;
        // position 153 is limb 2, offset 25, which sets the limb to 2^63, one half of the full
        // scale.
        const std::uint32_t position = 192U - fractionBits;
        const std::uint32_t limb = position / 64U;
        const std::uint32_t offset = position % 64U;
        limbs_[limb] = below << offset;
        // Bits pushed out of one limb go into the next. An offset of 0 is skipped because it would
        // shift by 64, and in the top limb nothing spills, since below has at most fractionBits
        // bits.
        if (offset != 0 && limb + 1U < limbs_.size()) {
            limbs_[limb + 1U] = below >> (64U - offset);
        }
    }

    // Reached after at most as many digits as there were fraction bits, because each
    // multiplication by ten removes one factor of two from the denominator.
    bool done() const { return limbs_[0] == 0 && limbs_[1] == 0 && limbs_[2] == 0; }

    // The carry leaving the top limb is the next decimal, always 0 to 9 because the fraction is
    // below 1. From one half, 2^63 * 10 carries out 5 and leaves zero.
    char next() {
        UInt128 carry = 0;
        for (std::uint64_t& limb : limbs_) {
            const UInt128 product = UInt128{limb} * 10U + carry;
            limb = static_cast<std::uint64_t>(product);
            carry = product >> 64U;
        }
        return static_cast<char>('0' + static_cast<std::uint32_t>(carry));
    }

  private:
    std::array<std::uint64_t, 3> limbs_{};
};

}  // namespace

bool hasJunkBits(Real6 value) noexcept {
    const Real6Fields fields = fieldsOf(value);
    return fields.exponentByte == 0 && (fields.negative || fields.fraction != 0);
}

std::size_t shortestText(Real6 value, ValueTextArea area) noexcept {
    const Real6Fields fields = fieldsOf(value);
    if (fields.exponentByte == 0) {
        return zeroText("0", area);
    }
    // The digits and exponent stand for digits * 10^exponent without a sign, so the sign is taken
    // from the fields. Zero has returned already, so there is at least one digit for front()
    // below.
    const ShortestDecimal decimal = shortestDecimal(value);
    std::array<char, 20> digits{};
    std::int32_t count = 0;
    for (std::uint64_t rest = decimal.digits; rest != 0; rest /= 10U) {
        digits[static_cast<std::size_t>(count++)] = static_cast<char>('0' + rest % 10U);
    }
    std::reverse(digits.begin(), digits.begin() + count);
    const std::string_view all(digits.data(), static_cast<std::size_t>(count));
    // The value is d.ddd * 10^scientific.
    const std::int32_t scientific = decimal.exponent + count - 1;

    TextBuilder text(area);
    if (fields.negative) {
        text.put('-');
    }
    // The four layouts, by digits and exponent: 15 and 19 give "1.5e+20", 15 and 2 give "1500",
    // 125 and -1 give "12.5", and 15 and -3 give "0.015".
    if (scientific < -5 || scientific > 15) {
        text.put(all.front());
        if (count > 1) {
            text.put('.');
            text.put(all.substr(1));
        }
        text.put(scientific < 0 ? "e-" : "e+");
        text.putDecimal(static_cast<UInt128>(scientific < 0 ? -scientific : scientific));
    } else if (decimal.exponent >= 0) {
        text.put(all);
        text.putZeros(decimal.exponent);
    } else if (scientific >= 0) {
        const std::size_t whole = static_cast<std::size_t>(scientific) + 1U;
        text.put(all.substr(0, whole));
        text.put('.');
        text.put(all.substr(whole));
    } else {
        text.put("0.");
        // The first digit stands at place -scientific after the point, so one zero fewer precedes
        // it: a scientific of -2 needs one.
        text.putZeros(-scientific - 1);
        text.put(all);
    }
    return text.length();
}

std::size_t exactText(Real6 value, ValueTextArea area) noexcept {
    const Real6Fields fields = fieldsOf(value);
    if (fields.exponentByte == 0) {
        return zeroText("0", area);
    }
    TextBuilder text(area);
    if (fields.negative) {
        text.put('-');
    }
    // At most 255 - 168 = 87, which lets the shifted 40-bit significand fit in 128 bits; at the
    // other end, exponent byte 1 gives -167.
    const std::int32_t power =
        static_cast<std::int32_t>(fields.exponentByte) - kIntegerExponentOffset;
    if (power >= 0) {
        // Below 2^127.
        text.putDecimal(UInt128{fields.significand} << static_cast<std::uint32_t>(power));
        return text.length();
    }
    const auto fractionBits = static_cast<std::uint32_t>(-power);
    text.putDecimal(fractionBits >= 64U ? 0U : fields.significand >> fractionBits);
    FractionDigits fraction(fields.significand, fractionBits);
    // An integer with unused low bits, such as 3, gets no point. Stopping as soon as the fraction
    // is zero also leaves no trailing zeros.
    if (!fraction.done()) {
        text.put('.');
        while (!fraction.done()) {
            text.put(fraction.next());
        }
    }
    return text.length();
}

std::size_t hexFloatText(Real6 value, ValueTextArea area) noexcept {
    const Real6Fields fields = fieldsOf(value);
    if (fields.exponentByte == 0) {
        return zeroText("0x0p+0", area);
    }
    TextBuilder text(area);
    text.put(fields.negative ? "-0x1" : "0x1");
    // The 39 fraction bits and a zero make ten hexadecimal digits.
    std::uint64_t digits = fields.fraction << 1U;
    if (digits != 0) {
        text.put('.');
        // Each round clears the digit just written, so the loop ends at the last nonzero one. For
        // 3 the digits are 0x8000000000, which writes a single 8. After a tenth digit shift wraps,
        // but digits is then 0 and it is not used again.
        for (std::uint32_t shift = 36; digits != 0; shift -= 4U) {
            text.put(kLowerHexDigits[(digits >> shift) & 0xFU]);
            digits &= (std::uint64_t{1} << shift) - 1U;
        }
    }
    const std::int32_t power = static_cast<std::int32_t>(fields.exponentByte) - kExponentBias;
    text.put(power < 0 ? "p-" : "p+");
    text.putDecimal(static_cast<UInt128>(power < 0 ? -power : power));
    return text.length();
}

std::size_t hexText(Real6 value, ValueTextArea area) noexcept {
    TextBuilder text(area);
    // No test for exponent byte 0 here, so bits that the other formats ignore stay visible.
    for (const std::uint8_t byte : value.bytes) {
        text.put(kHexDigits[byte >> 4U]);
        text.put(kHexDigits[byte & 0xFU]);
    }
    return text.length();
}

std::string formattedText(ValueFormat format, Real6 value) {
    std::array<char, kValueTextCapacity> area{};
    // The returned length sets the string's end; the formats write no terminator.
    return std::string(area.data(), format(value, area));
}

}  // namespace trigroups::calc
