// writeReal: a Real6 as decimal text in a field of the console writer.
#pragma once

#include <cstdint>

#include "console/console_streams.h"
#include "real6/real6.h"

namespace trigroups {

// Fixed notation with decimals digits after the point when decimals >= 0; otherwise
// scientific notation with as many digits as the width allows (2 to 11). Blanks on the left
// up to the width; the text is never cut. Writes nothing while an I/O code is pending.
void writeReal(ConsoleWriter& writer, Real6 value, std::int16_t width,
               std::int16_t decimals) noexcept;

}  // namespace trigroups
