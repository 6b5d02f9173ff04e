/*
 * Writes text and integers into a field, blanks first and then the bytes, so the value stands at
 * the right. writeText and writeInt32 reduce their argument to a pointer and a 16-bit length, and
 * writeField does the rest through the buffered writes.
 */
#include <algorithm>
#include <cstdint>
#include <limits>
#include <string_view>

#include "console/console_streams.h"
#include "console/detail/int32_text.h"
#include "console/field_rule.h"

namespace trigroups {

void ConsoleWriter::writeField(const std::uint8_t* text, std::uint16_t length,
                               std::int16_t width) noexcept {
    const std::uint16_t padding = fieldPadding(length, width);
    if (padding > 0) {
        writePadding(padding);
    }
    if (length > 0) {
        writeBytes(text, length);
    }
}

void ConsoleWriter::writeText(std::string_view text, std::int16_t width) noexcept {
    // The program's texts are short literals; a count beyond 16 bits is beyond any field.
    const auto length = static_cast<std::uint16_t>(
        std::min<std::size_t>(text.size(), std::numeric_limits<std::uint16_t>::max()));
    writeField(reinterpret_cast<const std::uint8_t*>(text.data()), length, width);
}

void ConsoleWriter::writeInt32(std::int32_t value, std::int16_t width) noexcept {
    const Int32Text text = formatInt32(value);
    // The digits live in the local text, which must stay in scope until writeField has copied
    // them.
    writeField(text.bytes.data(), text.length, width);
}

}  // namespace trigroups
