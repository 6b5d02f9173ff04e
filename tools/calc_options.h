// The one option parser of real6-calc, in the manner of getopt_long: "--name=value" and
// "--name value" for an option that takes a value, "--name" for one that does not, "-h" for
// "--help" everywhere, "--" ending the options, and "-" an operand (standard input).
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "tools/calc_outcome.h"

namespace trigroups::calc {

struct KnownOption {
    std::string_view name;  // "--format"
    bool takesValue;
};

struct GivenOption {
    std::string_view name;
    std::string_view value;  // empty for an option that takes none
};

struct CommandLine {
    // In the order given; a later one of the same name overrides an earlier one.
    std::vector<GivenOption> options;
    std::vector<std::string_view> operands;
    bool help = false;
};

// The options and operands of arguments, or the first wrong option: one not among the known ones,
// one without its value, or a value given to one that takes none.
Outcome<CommandLine> parseCommandLine(std::span<const std::string_view> arguments,
                                      std::span<const KnownOption> known);

}  // namespace trigroups::calc
