// real6-calc: computes with six-byte reals and converts them to and from text. With no
// argument it answers the line protocol on standard input; with a verb, that one operation;
// dump and pack convert whole files; --help and --version answer and end. Every failed read or
// write ends the run with a message and status 2.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "tools/calc_messages.h"
#include "tools/calc_options.h"
#include "tools/calc_streams.h"
#include "tools/calc_system.h"
#include "tools/real6_calc_commands.h"
#include "tools/real6_calc_verbs.h"

namespace {

using trigroups::calc::Arguments;
using trigroups::calc::OutputStream;

void writeVersion(OutputStream& out) {
    out.write("real6-calc (trigroups) " TRIGROUPS_VERSION "\n" TRIGROUPS_COPYRIGHT
              ".\n"
              "License MIT: <https://opensource.org/licenses/MIT>.\n"
              "This is free software: you are free to change and redistribute it.\n"
              "There is NO WARRANTY, to the extent permitted by law.\n");
}

int runCalc(Arguments arguments, OutputStream& output) {
    namespace calc = trigroups::calc;
    if (arguments.empty()) {
        return calc::answerLines(output);
    }
    const std::string_view first = arguments.front();
    for (const calc::CalcCommand& command : calc::calcCommands()) {
        if (first == command.name) {
            return command.run(arguments.subspan(1), output);
        }
    }
    if (first.size() < 2 || first[0] != '-') {
        return calc::answerOperation(arguments, output);
    }
    constexpr std::array kOptions{calc::KnownOption{"--version", false}};
    const calc::Outcome<calc::CommandLine> line = calc::parseCommandLine(arguments, kOptions);
    if (!line.ok()) {
        calc::report(line.problem() + " (try --help)");
        return calc::kStatusFailure;
    }
    if (!line.value().operands.empty() ||
        line.value().options.size() + (line.value().help ? 1U : 0U) > 1) {
        calc::report(std::string(first) + " takes no further arguments (try --help)");
        return calc::kStatusFailure;
    }
    if (line.value().help) {
        calc::writeHelp(output);
    } else {
        writeVersion(output);
    }
    return calc::kStatusSuccess;
}

}  // namespace

int main(int argc, char** argv) {
    namespace calc = trigroups::calc;
    calc::prepareStandardDescriptors();
    const std::vector<std::string> words = calc::commandArguments(argc, argv);
    const std::vector<std::string_view> arguments(words.begin(), words.end());
    OutputStream output(calc::kStandardOutput);
    const int status = runCalc(arguments, output);
    if (!output.flush()) {
        calc::report("write error: " + calc::systemErrorText(output.error()));
        return calc::kStatusFailure;
    }
    return status;
}
