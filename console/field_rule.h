// The field rule of every written item: blanks on the left up to the width, the text never
// cut. Pure and header-only, so that real6-calc, which does not link the console, lays out its
// fields by the same rule as the writer.
#pragma once

#include <cstdint>

namespace trigroups {

// The blanks placed before a text of the given length in a field of the given width: none
// when the width is the length or less, or negative.
constexpr std::uint16_t fieldPadding(std::uint16_t length, std::int16_t width) noexcept {
    const std::int32_t padding = std::int32_t{width} - std::int32_t{length};
    return padding > 0 ? static_cast<std::uint16_t>(padding) : std::uint16_t{0};
}

}  // namespace trigroups
