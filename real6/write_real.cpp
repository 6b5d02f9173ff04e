/*
 * Formats into a local text, then passes it to the writer; width serves both the formatting and
 * the field.
 */
#include "real6/write_real.h"

#include "real6/real6_output.h"

namespace trigroups {

void writeReal(ConsoleWriter& writer, Real6 value, std::int16_t width,
               std::int16_t decimals) noexcept {
    const real6::Real6Text text = real6::formatForField(value, width, decimals);
    writer.writeField(text.bytes.data(), text.length, width);
}

}  // namespace trigroups
