/*
 * Peels decimal digits off the magnitude, lowest first, then copies them in reverse behind an
 * optional minus sign.
 */
#include <cstdint>

#include "console/detail/int32_text.h"

namespace trigroups {

Int32Text formatInt32(std::int32_t value) noexcept {
    // The magnitude as unsigned, so that -2147483648 needs no special case.
    const bool negative = value < 0;
    std::uint32_t magnitude = static_cast<std::uint32_t>(value);
    if (negative) {
        // Unsigned negation wraps modulo 2^32: -5 is held as 4294967291 and becomes 5.
        magnitude = 0U - magnitude;
    }

    std::array<std::uint8_t, kInt32TextCapacity> reversed{};
    std::uint16_t digitCount = 0;
    // The body runs at least once, so 0 yields one digit.
    do {
        reversed[digitCount] = static_cast<std::uint8_t>('0' + magnitude % 10U);
        ++digitCount;
        magnitude /= 10U;
    } while (magnitude != 0);

    Int32Text text{};
    if (negative) {
        text.bytes[text.length] = '-';
        ++text.length;
    }
    while (digitCount > 0) {
        --digitCount;
        text.bytes[text.length] = reversed[digitCount];
        ++text.length;
    }
    return text;
}

}  // namespace trigroups
