// real6-calc's one option parser and its one reader of decimal integers: each form of an
// option, where the options end, and the first wrong argument's problem; the edges of a range.
#include "tools/calc_options.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "tools/calc_decimal.h"

namespace trigroups::calc {
namespace {

// One option that takes a value and one that doesn't, so both paths are reachable. Help is not
// listed, yet the cases below expect -h and --help to be accepted: the parser knows them without
// the table.
constexpr std::array kKnownOptions{KnownOption{"--format", true}, KnownOption{"--quiet", false}};

// The options as "name=value" and the operands, or "problem: ...".
std::string parsed(std::vector<std::string_view> arguments) {
    const Outcome<CommandLine> line = parseCommandLine(arguments, kKnownOptions);
    if (!line.ok()) {
        return "problem: " + line.problem();
    }
    // Help comes first and without a leading space, while each option and operand brings its own,
    // so a line with neither help nor options starts with a blank.
    std::string text = line.value().help ? "help" : "";
    for (const GivenOption& option : line.value().options) {
        // Options are written ahead of operands wherever they stood, so the text keeps the order
        // within each group but not between them. An option without a value ends in a bare "=",
        // just as one given an empty value does.
        text += " " + std::string(option.name) + "=" + std::string(option.value);
    }
    for (const std::string_view operand : line.value().operands) {
        text += " [" + std::string(operand) + "]";
    }
    return text;
}

TEST(ParseCommandLine, TakesEachFormOfAnOption) {
    const std::pair<std::vector<std::string_view>, std::string> cases[] = {
        {{"--format=hex", "f"}, " --format=hex [f]"},
        {{"--format", "hex", "f"}, " --format=hex [f]"},
        {{"f", "--format", "hex"}, " --format=hex [f]"},
        {{"--format="}, " --format="},
        {{"--format=a=b"}, " --format=a=b"},
        // The next word is the value even when it looks like an option.
        {{"--format", "--quiet"}, " --format=--quiet"},
        {{"--format=hex", "--format", "exact"}, " --format=hex --format=exact"},
        {{"--quiet"}, " --quiet="},
        {{"-", "--", "--quiet", "-h"}, " [-] [--quiet] [-h]"},
        {{"-h"}, "help"},
        {{"x", "--help", "--quiet"}, "help --quiet= [x]"},
        {{""}, " []"},
    };
    for (const auto& [arguments, expected] : cases) {
        // front() labels a failure and needs at least one argument, so a case with an empty list
        // can't be added here as it stands.
        EXPECT_EQ(parsed(arguments), expected) << arguments.front();
    }
}

// Each expected text stops at the first fault: with -q before --x only -q is named. An unknown
// option is quoted without its "=value" part, and a control byte in it comes out as a printable
// escape.
TEST(ParseCommandLine, NamesTheFirstWrongOption) {
    const std::pair<std::vector<std::string_view>, std::string> cases[] = {
        {{"--format"}, "problem: --format needs a value"},
        {{"--quiet=1"}, "problem: --quiet takes no value"},
        {{"--help=1"}, "problem: --help takes no value"},
        {{"--form=hex"}, "problem: unknown option '--form'"},
        {{"-format=hex"}, "problem: unknown option '-format'"},
        {{"-q", "--x"}, "problem: unknown option '-q'"},
        {{"f", "--\x1B[2J"}, "problem: unknown option '--\\x1B[2J'"},
    };
    for (const auto& [arguments, expected] : cases) {
        EXPECT_EQ(parsed(arguments), expected) << arguments.front();
    }
}

TEST(ParseDecimal, ReadsDigitsAndPlacesThemInTheRange) {
    using Where = DecimalInRange::Where;
    // 2^63 - 1, so 9223372036854775808 is the first text whose value no longer fits the type and
    // must still be reported as above, not wrapped to a negative.
    constexpr std::int64_t kMost = std::numeric_limits<std::int64_t>::max();
    // An empty where means the text is no decimal at all, which differs from a number outside the
    // range: "-1" is empty when signs are not allowed, while "-32769" with signs is below. The
    // value counts only for within; elsewhere the 0 is a filler.
    struct Case {
        std::string_view text;
        bool signAllowed;
        std::int64_t least;
        std::int64_t most;
        std::optional<Where> where;
        std::int64_t value;
    };
    const Case cases[] = {
        {"9223372036854775807", false, 0, kMost, Where::within, kMost},
        {"9223372036854775808", false, 0, kMost, Where::above, 0},
        {"99999999999999999999999", false, 0, kMost, Where::above, 0},
        {"0", false, 6, kMost, Where::below, 0},
        {"6", false, 6, kMost, Where::within, 6},
        {"007", false, 0, 10, Where::within, 7},
        {"-1", false, 0, kMost, std::nullopt, 0},
        {"+1", false, 0, kMost, std::nullopt, 0},
        {"", false, 0, kMost, std::nullopt, 0},
        {"1x", false, 0, kMost, std::nullopt, 0},
        {"-32768", true, -32768, 32767, Where::within, -32768},
        {"-32769", true, -32768, 32767, Where::below, 0},
        {"+32767", true, -32768, 32767, Where::within, 32767},
        {"32768", true, -32768, 32767, Where::above, 0},
        {"-99999999999999999999999", true, -32768, 32767, Where::below, 0},
        {"-", true, -32768, 32767, std::nullopt, 0},
    };
    for (const Case& c : cases) {
        const std::optional<DecimalInRange> parsed =
            parseDecimal(c.text, c.signAllowed, c.least, c.most);
        // ASSERT rather than EXPECT: a mismatch ends the test here, so *c.where below is never
        // read while empty.
        ASSERT_EQ(parsed.has_value(), c.where.has_value()) << c.text;
        if (parsed) {
            EXPECT_EQ(parsed->where, *c.where) << c.text;
            if (parsed->where == Where::within) {
                EXPECT_EQ(parsed->value, c.value) << c.text;
            }
        }
    }
}

}  // namespace
}  // namespace trigroups::calc
