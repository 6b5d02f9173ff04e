// real6-calc: computes with six-byte reals and converts them to and from text. With no
// argument it answers the line protocol on standard input; with a verb, that one operation;
// dump and pack convert whole files; --help and --version answer and end. Every failed read or
// write ends the run with a message and status 2.
#include <string>
#include <string_view>
#include <vector>

#include "tools/calc_messages.h"
#include "tools/calc_streams.h"
#include "tools/calc_system.h"
#include "tools/real6_calc_commands.h"
#include "tools/real6_calc_verbs.h"

namespace {

using trigroups::calc::Arguments;
using trigroups::calc::OutputStream;

void writeHelp(OutputStream& out) {
    using trigroups::calc::CalcCommand;
    using trigroups::calc::CalcVerb;
    const auto column = [&out](std::string_view head, std::string_view text) {
        std::string line = "  " + std::string(head);
        line.resize(line.size() < 22 ? 22 : line.size() + 1, ' ');
        out.write(line);
        out.write(text);
        out.put('\n');
    };
    out.write("Usage: real6-calc [VERB ARG...]\n");
    for (const CalcCommand& command : trigroups::calc::calcCommands()) {
        out.write("  or:  real6-calc " + std::string(command.name) + " " +
                  std::string(command.arguments) + "\n");
    }
    out.write(
        "  or:  real6-calc --help | --version\n"
        "Computes with six-byte reals, bit for bit as trigroups does, and converts them\n"
        "to and from text.\n"
        "\n"
        "With no argument, reads one operation a line on standard input and answers\n"
        "each with one line; with a verb and its operands, answers that one operation\n"
        "the same way. A and B are six-byte reals as 12 hexadecimal digits, byte 0\n"
        "first (810000000000 is 1).\n"
        "\n");
    for (const CalcVerb& verb : trigroups::calc::calcVerbs()) {
        column(std::string(verb.name) + " " + std::string(verb.operands), verb.answer);
    }
    out.write("\n");
    for (const CalcCommand& command : trigroups::calc::calcCommands()) {
        column(command.name, command.summary);
    }
    out.write(
        "\n"
        "dump reads FILE, or standard input when FILE is absent or -, and takes one\n"
        "value at byte N (default 0), then every S bytes (default 6, at least 6), K\n"
        "values at most. F is shortest (the default), exact, hexfloat or hex, as the\n"
        "verbs of those names write it. pack writes raw bytes, never to a terminal.\n"
        "\n"
        "An empty line gives an empty line; a line that does not parse, or is longer\n"
        "than 65536 bytes, gives 'invalid' and a reason on standard error.\n"
        "Exit status: 0 when all went well; 1 when a line or an operation was invalid,\n"
        "or a value did not convert; 2 for a wrong option, a file that cannot be\n"
        "opened, or a failed read or write.\n");
}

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
    if (first != "--help" && first != "--version") {
        calc::report("unknown option " + calc::quoted(first) + " (try --help)");
        return calc::kStatusFailure;
    }
    if (arguments.size() > 1) {
        calc::report(std::string(first) + " takes no further arguments (try --help)");
        return calc::kStatusFailure;
    }
    if (first == "--help") {
        writeHelp(output);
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
