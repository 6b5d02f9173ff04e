// The calculator's verbs: the line protocol takes its operand counts from this table, and
// --help and the manual page list it.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace trigroups::calc {

struct CalcVerb {
    std::string_view name;
    std::size_t operandCount;
    std::string_view operands;
    std::string_view answer;
};

inline constexpr std::array kCalcVerbs{
    CalcVerb{"fromInt32", 1, "N", "the Real6 of a signed 32-bit decimal"},
    CalcVerb{"add", 2, "A B", "A + B, or error 205"},
    CalcVerb{"subtract", 2, "A B", "A - B, or error 205"},
    CalcVerb{"multiply", 2, "A B", "A * B, or error 205"},
    CalcVerb{"divide", 2, "A B", "A / B, or error 200 or 205"},
    CalcVerb{"compare", 2, "A B", "less, equal or greater"},
    CalcVerb{"trunc", 1, "A", "A rounded toward zero, or error 207"},
    CalcVerb{"sqrt", 1, "A", "the square root of A, or error 207"},
    CalcVerb{"writeReal", 3, "A W D", "the text of A in a field of width W with D decimals"},
    CalcVerb{"decode", 1, "A", "the sign, exponent, fraction and exact decimal value of A"},
    CalcVerb{"nearest", 1, "D", "the Real6 nearest to the decimal D, or error 205"},
};

}  // namespace trigroups::calc
