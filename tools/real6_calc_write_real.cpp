#include "tools/real6_calc_protocol.h"

namespace trigroups::calc {

// Decimal output is not available to the calculator yet.
std::string writeRealLine(Real6 /*value*/, std::int16_t /*width*/, std::int16_t /*decimals*/) {
    return "unsupported";
}

}  // namespace trigroups::calc
