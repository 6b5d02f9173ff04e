// real6-calc --help, which every command's --help shows too.
#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

#include "tools/real6_calc_commands.h"
#include "tools/real6_calc_verbs.h"

namespace trigroups::calc {

// Verbs and commands come from their tables, in table order, so a new entry shows up in the help
// with no edit here. The prose in between is fixed text and has to be kept in step by hand.
void writeHelp(OutputStream& out) {
    const auto column = [&out](std::string_view head, std::string_view text) {
        std::string line = "  " + std::string(head);
        // Text starts at column 23 when the head leaves room: "writeReal A W D" with its indent is
        // 17 characters and is padded to 22. A head that reaches 22 or more gets one blank
        // instead, so the two never run together.
        line.resize(line.size() < 22 ? 22 : line.size() + 1, ' ');
        out.write(line);
        out.write(text);
        out.put('\n');
    };
    out.write("Usage: real6-calc [VERB ARG...]\n");
    // A usage too long for 80 columns goes on below, indented, at a blank between options.
    constexpr std::size_t kColumns = 80;
    for (const CalcCommand& command : calcCommands()) {
        std::string line = "  or:  real6-calc " + std::string(command.name);
        std::string_view rest = command.arguments;
        while (!rest.empty()) {
            // The 1 is the blank written before each piece. For "pack" line holds 22 characters,
            // so room is 57, and a full piece ends exactly at column 80. The subtraction is
            // unsigned: line must stay below 80 characters, or room wraps to a huge number.
            const std::size_t room = kColumns - line.size() - 1U;
            std::size_t cut = rest.size() <= room ? rest.size() : rest.rfind(" [", room);
            // With no usable break the rest goes out whole, even if it is too wide. This also
            // keeps the loop finite: npos + 1 wraps to 0, so the step below would remove nothing.
            if (cut == std::string_view::npos || cut == 0) {
                cut = rest.size();
            }
            out.write(line + " " + std::string(rest.substr(0, cut)) + "\n");
            // Drops the piece and the blank it was cut at; the last piece has no such blank, hence
            // the min.
            rest.remove_prefix(std::min(rest.size(), cut + 1U));
            line = std::string(22, ' ');
        }
    }
    out.write(
        "  or:  real6-calc --help | -h | --version\n"
        "Computes with six-byte reals, bit for bit as trigroups does, and converts them\n"
        "to and from text.\n"
        "\n"
        "With no argument, reads one operation a line on standard input and answers\n"
        "each with one line; with a verb and its operands, answers that one operation\n"
        "the same way. A and B are six-byte reals as 12 hexadecimal digits, byte 0\n"
        "first (810000000000 is 1); W and D are signed 16-bit decimals.\n"
        "\n");
    for (const CalcVerb& verb : calcVerbs()) {
        column(std::string(verb.name) + " " + std::string(verb.operands), verb.answer);
    }
    out.write("\n");
    for (const CalcCommand& command : calcCommands()) {
        column(command.name, command.summary);
    }
    // The defaults and limits named here, such as S being 6 and at least 6, live in the option
    // parsing of the commands; change both together.
    out.write(
        "\n"
        "dump reads FILE, or standard input when FILE is absent or -, and takes one\n"
        "value at byte N (default 0), then every S bytes (default 6, at least 6), K\n"
        "values at most. F is shortest (the default), exact, hexfloat or hex, as the\n"
        "verbs of those names write it.\n"
        "\n"
        "pack reads INPUT, or standard input when INPUT is absent or -: a value a line\n"
        "(in format F: a decimal or a hexfloat, or with --format=hex 12 hexadecimal\n"
        "digits; or # and 12 hexadecimal digits), or a line as dump writes it. It\n"
        "writes the raw bytes to standard output, never to a terminal; or, with\n"
        "--into, value k to byte N + k*S of FILE, every other byte kept, FILE replaced\n"
        "only once every line was read. It stops at the first line that fails.\n"
        "\n"
        "Options take their value as --name=value or --name value.\n"
        "An empty line gives an empty line; a line that does not parse, or is longer\n"
        "than 65536 bytes, gives 'invalid' and a reason on standard error.\n"
        "\n"
        "Exit status:\n"
        " 0  when all went well;\n"
        " 1  when a line or the operation was invalid, a value ended in a fragment\n"
        "    (dump), or a line did not convert or fit its slot (pack);\n"
        " 2  for a wrong option, a file that cannot be opened or replaced, a failed\n"
        "    read or write, or pack to a terminal.\n"
        "On Windows, Ctrl-C and Ctrl-Break end it with STATUS_CONTROL_C_EXIT.\n");
}

}  // namespace trigroups::calc
