// The one reader of decimal integers in real6-calc's operands and options.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace trigroups::calc {

struct DecimalInRange {
    enum class Where : std::uint8_t { within, below, above };
    Where where;
    std::int64_t value;  // meaningful when within
};

// Decimal digits, after a sign when signs are allowed, compared with least..most; nothing for
// a text that is not that. Digits of any length: a long one is above (or below) the range.
std::optional<DecimalInRange> parseDecimal(std::string_view text, bool signAllowed,
                                           std::int64_t least, std::int64_t most);

}  // namespace trigroups::calc
