// The line protocol of real6-calc: one input line (an operation and its operands) gives one
// output line (the result, an error number, or "invalid" with the reason).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "real6/real6.h"
#include "tools/calc_outcome.h"
#include "trigroups/real6/text.h"

namespace trigroups::calc {

// The output line, or why the input has none; the line written for it is then "invalid".
using CalcAnswer = Outcome<std::string>;

// The line written for an answer: its line, or "invalid".
std::string_view answerLine(const CalcAnswer& answer);

CalcAnswer answerCalcLine(std::string_view input);

// The answer to the words of a line, the verb first, as the command line gives them; no
// words at all are an empty line.
CalcAnswer answerCalcWords(std::span<const std::string_view> words);

// What nearest reads, as its reason says when a text is not that: what real6::parse reads.
inline constexpr std::string_view kNearestSyntax =
    "expected a decimal such as 12, -1.5, .5, 5. or 2.5e-3, or a hexfloat such as 0x1.8p+1, "
    "of at most 1000 digits";
static_assert(real6::kMostParsedDigits == 1000, "kNearestSyntax names the limit");

// The output line of "writeReal A W D": the bytes writeReal(A, W, D) places in the writer.
std::string writeRealLine(Real6 value, std::int16_t width, std::int16_t decimals);

}  // namespace trigroups::calc
