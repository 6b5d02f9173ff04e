#include <cstddef>
#include <cstdint>
#include <string>

#include "real6/real6_output.h"
#include "tools/real6_calc_protocol.h"

namespace trigroups::calc {

// The calculator does not link the console, so it lays out the field itself, as the writer's
// field rule does: blanks on the left up to the width, the text never cut.
std::string writeRealLine(Real6 value, std::int16_t width, std::int16_t decimals) {
    const real6::Real6Text text =
        real6::formatReal6(value, real6::decimalsForField(width, decimals));
    const std::int32_t padding = std::int32_t{width} - std::int32_t{text.length};
    std::string line(padding > 0 ? static_cast<std::size_t>(padding) : std::size_t{0}, ' ');
    line.append(text.bytes.begin(), text.bytes.begin() + text.length);
    return line;
}

}  // namespace trigroups::calc
