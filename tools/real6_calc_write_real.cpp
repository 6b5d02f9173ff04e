#include <cstdint>
#include <string>

#include "console/field_rule.h"
#include "real6/real6_output.h"
#include "tools/real6_calc_protocol.h"

namespace trigroups::calc {

// The calculator does not link the console: it applies the writer's field rule, from its pure
// header, to the text writeReal writes.
std::string writeRealLine(Real6 value, std::int16_t width, std::int16_t decimals) {
    const real6::Real6Text text = real6::formatForField(value, width, decimals);
    std::string line(fieldPadding(text.length, width), ' ');
    line.append(text.bytes.begin(), text.bytes.begin() + text.length);
    return line;
}

}  // namespace trigroups::calc
