// The calculator's verbs, each with its handler: the line protocol and the command line answer
// through this table, dump takes its formats from it, and --help and the manual page's check
// list it, so that a verb cannot be added in one place and not the others.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#include "tools/real6_calc_protocol.h"
#include "trigroups/real6/text.h"

namespace trigroups::calc {

using Operands = std::span<const std::string_view>;

// A text of a Real6 as the library writes it in place: shortest, exact, hexfloat or hex.
using ValueFormat = std::size_t (*)(Real6 value, real6::TextArea area) noexcept;

struct CalcVerb;
// Called with exactly the verb's number of operands.
using VerbHandler = CalcAnswer (*)(const CalcVerb& verb, Operands operands);

struct CalcVerb {
    std::string_view name;
    std::size_t operandCount;
    std::string_view operands;
    std::string_view answer;
    VerbHandler handler;
    // The verbs that write one value in a format of dump's have it here.
    ValueFormat format = nullptr;
};

std::span<const CalcVerb> calcVerbs();

// The verb of that name, or none.
const CalcVerb* verbNamed(std::string_view name);

}  // namespace trigroups::calc
