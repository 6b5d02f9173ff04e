// The texts of a Real6 (trigroups/real6/text.h): shortest, exact, hexfloat and the hexadecimal
// bytes, each written in place into the caller's area, and the bytes read back.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

#include "real6/real6_layout.h"
#include "real6/real6_shortest.h"
#include "real6/real6_text_digits.h"
#include "trigroups/real6/text.h"

namespace trigroups::real6 {
namespace {

// Writes a text at the start of an area. Every text stays within the area by its own length
// bound.
class TextBuilder {
  public:
    // The text keeps only the area's pointer, so the area must outlive the builder.
    explicit TextBuilder(TextArea area) noexcept : start_(area.data()), at_(area.data()) {}

    void put(char c) noexcept { *at_++ = c; }
    void put(std::string_view s) noexcept { at_ = std::copy(s.begin(), s.end(), at_); }
    void putZeros(std::int32_t count) noexcept {
        for (std::int32_t i = 0; i < count; ++i) {
            put('0');
        }
    }
    // Takes 128 bits because the whole part in writeExact can have up to 39 digits.
    void putDecimal(UInt128 value) noexcept { at_ = digits::writeDecimal(at_, value); }
    std::size_t length() const noexcept { return static_cast<std::size_t>(at_ - start_); }

  private:
    // start_ stays at the area's beginning and at_ is the next free character, so their difference
    // is the length. No terminating null is written.
    char* start_;
    char* at_;
};

// Zero carries no sign in any of the number texts: callers come here before they look at the sign
// bit.
std::size_t zeroText(std::string_view zero, TextArea area) noexcept {
    TextBuilder text(area);
    text.put(zero);
    return text.length();
}

// The fraction bits of M * 2^-s (s > 0) as a fixed-point number whose binary point sits above
// the top of three 64-bit limbs: each multiplication by ten then carries out the next decimal.
// s is at most 167 here, so the bits fit.
class FractionDigits {
  public:
    // Needs fractionBits from 1 to 167; 0 would give limb 3, past the array. writeExact handles
    // whole numbers first.
    FractionDigits(std::uint64_t significand, std::uint32_t fractionBits) noexcept {
        // Drops the whole part, which writeExact has already written. From 64 bits on the shift
        // would be undefined, and the 40-bit significand is all fraction anyway.
        const std::uint64_t below = fractionBits >= 64U
                                        ? significand
                                        : significand & ((std::uint64_t{1} << fractionBits) - 1U);
        // limbs_[0] is the least significant. For one half with fractionBits 1, position is 191,
        // so limb 2 gets 1 << 63.
        const std::uint32_t position = 192U - fractionBits;
        const std::uint32_t limb = position / 64U;
        const std::uint32_t offset = position % 64U;
        limbs_[limb] = below << offset;
        // An offset of 0 leaves nothing to spill, and a shift by 64 would be undefined. In the top
        // limb the bits fit, since below is less than 2^fractionBits.
        if (offset != 0 && limb + 1U < limbs_.size()) {
            limbs_[limb + 1U] = below >> (64U - offset);
        }
    }

    // Each multiplication by ten removes a factor of two from the denominator, so the digits end
    // after at most fractionBits of them, with no trailing zero.
    bool done() const noexcept { return limbs_[0] == 0 && limbs_[1] == 0 && limbs_[2] == 0; }

    // The carry out of the top limb is the digit, at most 9. From 1 << 63 in limb 2, the product
    // is 5 * 2^64: digit 5, and nothing remains.
    char next() noexcept {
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

template <std::size_t (*write)(Real6, TextArea) noexcept>
std::string textOf(Real6 x) {
    std::array<char, kLongestText> area{};
    return std::string(area.data(), write(x, area));
}

}  // namespace

std::size_t writeShortest(Real6 x, TextArea area) noexcept {
    const Bits bits = loadBits(x);
    // An exponent byte of 0 means zero whatever the sign and fraction bits hold.
    if (exponentOf(bits) == 0) {
        return zeroText("0", area);
    }
    const ShortestDecimal decimal = shortestDecimal(x);
    // The digits go to a buffer of their own first, because the notation and the place of the
    // point depend on their count.
    std::array<char, digits::kMostDecimalDigits<std::uint64_t>> digitText{};
    const auto count = static_cast<std::int32_t>(
        digits::writeDecimal(digitText.data(), decimal.digits) - digitText.data());
    const std::string_view all(digitText.data(), static_cast<std::size_t>(count));
    // The value is d.ddd * 10^scientific.
    const std::int32_t scientific = decimal.exponent + count - 1;

    TextBuilder text(area);
    if (signOf(bits) != 0) {
        text.put('-');
    }
    // 1e-5 still gives 0.00001 and 1e15 is written out in full, while 1e-6 and 1e+16 take an
    // exponent.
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
        // 12345 with exponent -2 has scientific 2, so three digits go before the point: 123.45.
        // The negative exponent leaves at least one digit after it.
        const std::size_t whole = static_cast<std::size_t>(scientific) + 1U;
        text.put(all.substr(0, whole));
        text.put('.');
        text.put(all.substr(whole));
    } else {
        // 25 with exponent -4 has scientific -3, so two zeros follow the point: 0.0025.
        text.put("0.");
        text.putZeros(-scientific - 1);
        text.put(all);
    }
    return text.length();
}

std::size_t writeExact(Real6 x, TextArea area) noexcept {
    const Bits bits = loadBits(x);
    if (exponentOf(bits) == 0) {
        return zeroText("0", area);
    }
    TextBuilder text(area);
    if (signOf(bits) != 0) {
        text.put('-');
    }
    const std::uint64_t significand = significandOf(bits);
    const std::int32_t power = static_cast<std::int32_t>(exponentOf(bits)) -
                               static_cast<std::int32_t>(kIntegerSignificandExponent);
    if (power >= 0) {
        // Below 2^127.
        text.putDecimal(UInt128{significand} << static_cast<std::uint32_t>(power));
        return text.length();
    }
    const auto fractionBits = static_cast<std::uint32_t>(-power);
    // Avoids an undefined shift; a significand below 2^40 has no whole part there, and 0 is
    // written before the point.
    text.putDecimal(fractionBits >= 64U ? 0U : significand >> fractionBits);
    FractionDigits fraction(significand, fractionBits);
    if (!fraction.done()) {
        text.put('.');
        while (!fraction.done()) {
            text.put(fraction.next());
        }
    }
    return text.length();
}

std::size_t writeHexfloat(Real6 x, TextArea area) noexcept {
    const Bits bits = loadBits(x);
    if (exponentOf(bits) == 0) {
        return zeroText("0x0p+0", area);
    }
    TextBuilder text(area);
    text.put(signOf(bits) != 0 ? "-0x1" : "0x1");
    // The 39 fraction bits and a zero make ten hexadecimal digits.
    std::uint64_t fraction = fractionOf(bits) << 1U;
    if (fraction != 0) {
        text.put('.');
        // Takes the highest digit and masks it off, so zeros inside are kept and trailing ones
        // dropped: 1.5 gives 0x1.8p+0. After shift 0 the fraction is 0, so the wrapped shift is
        // never used.
        for (std::uint32_t shift = 36; fraction != 0; shift -= 4U) {
            text.put(digits::kLowerHex[(fraction >> shift) & 0xFU]);
            fraction &= (std::uint64_t{1} << shift) - 1U;
        }
    }
    const std::int32_t power =
        static_cast<std::int32_t>(exponentOf(bits)) - static_cast<std::int32_t>(kExponentBias);
    text.put(power < 0 ? "p-" : "p+");
    text.putDecimal(static_cast<UInt128>(power < 0 ? -power : power));
    return text.length();
}

// Bytes go out in storage order, exponent byte first, and zero is not normalized: 1 gives
// 810000000000.
std::size_t writeHexBytes(Real6 x, TextArea area) noexcept {
    TextBuilder text(area);
    for (const std::uint8_t byte : x.bytes) {
        text.put(digits::kUpperHex[byte >> 4U]);
        text.put(digits::kUpperHex[byte & 0xFU]);
    }
    return text.length();
}

std::string toShortest(Real6 x) {
    return textOf<writeShortest>(x);
}

std::string toExact(Real6 x) {
    return textOf<writeExact>(x);
}

std::string toHexfloat(Real6 x) {
    return textOf<writeHexfloat>(x);
}

std::string toHexBytes(Real6 x) {
    return textOf<writeHexBytes>(x);
}

std::optional<Real6> parseHexBytes(std::string_view text) noexcept {
    Real6 x;
    // Exactly twelve digits are accepted, without prefix or blanks; this also keeps the indexing
    // below within the text.
    if (text.size() != 2U * x.bytes.size()) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < x.bytes.size(); ++i) {
        const std::optional<std::uint32_t> high = digits::hexValue(text[2U * i]);
        const std::optional<std::uint32_t> low = digits::hexValue(text[2U * i + 1U]);
        if (!high || !low) {
            return std::nullopt;
        }
        x.bytes[i] = static_cast<std::uint8_t>(*high * 16U + *low);
    }
    return x;
}

}  // namespace trigroups::real6
