/*
 * Gathers the magnitude of a decimal integer unsigned, then applies the sign and compares the
 * result with the caller's range. The whole text is checked for digits even after the magnitude
 * has reached its cap, so a stray character gives nothing however long the number is.
 */
#include "tools/calc_decimal.h"

#include <limits>

#include "real6/real6_text_digits.h"

namespace trigroups::calc {

std::optional<DecimalInRange> parseDecimal(std::string_view text, bool signAllowed,
                                           std::int64_t least, std::int64_t most) {
    bool negative = false;
    if (signAllowed && !text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // Also reached by a sign with nothing after it.
    if (text.empty()) {
        return std::nullopt;
    }
    // The magnitude, held at 2^63 once it reaches that: beyond every range from there on.
    constexpr std::uint64_t kBeyond = std::uint64_t{1} << 63U;
    std::uint64_t magnitude = 0;
    for (const char c : text) {
        const std::optional<std::uint32_t> digit = real6::digits::decimalValue(c);
        if (!digit) {
            return std::nullopt;
        }
        // Dividing first keeps the product from overflowing. For the digit 8 the limit is
        // 922337203685477580, and that magnitude gives exactly 2^63; anything larger is set to it
        // and stays there.
        magnitude = magnitude > (kBeyond - *digit) / 10U ? kBeyond : magnitude * 10U + *digit;
    }
    using Where = DecimalInRange::Where;
    if (magnitude == kBeyond) {
        return DecimalInRange{negative ? Where::below : Where::above, 0};
    }
    const auto value = static_cast<std::int64_t>(magnitude);
    // The magnitude is at most 2^63 - 1 here, so negating it cannot overflow.
    const std::int64_t signedValue = negative ? -value : value;
    if (signedValue < least) {
        return DecimalInRange{Where::below, 0};
    }
    if (signedValue > most) {
        return DecimalInRange{Where::above, 0};
    }
    return DecimalInRange{Where::within, signedValue};
}

}  // namespace trigroups::calc
