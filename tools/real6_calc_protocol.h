// The line protocol of real6-calc: one input line (an operation and its operands) gives one
// output line (the result, an error number, or "invalid" with the reason).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "real6/real6.h"

namespace trigroups::calc {

struct CalcAnswer {
    std::string line;
    // Empty for a line that parsed; otherwise why it did not, and line is "invalid".
    std::string problem;
};

CalcAnswer answerCalcLine(std::string_view input);

// The output line of "writeReal A W D": the bytes writeReal(A, W, D) places in the writer.
std::string writeRealLine(Real6 value, std::int16_t width, std::int16_t decimals);

}  // namespace trigroups::calc
