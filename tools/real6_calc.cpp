// real6-calc: reads lines of six-byte real operations on standard input and writes one
// answer line for each; the exit status is 1 when any line was invalid. --help and
// --version answer and end; any other argument is a usage error, status 2.
#include <cstdint>
#include <iostream>
#include <string>
#include <string_view>

#include "tools/real6_calc_protocol.h"
#include "tools/real6_calc_verbs.h"

namespace {

constexpr int kUsageErrorStatus = 2;

void printHelp() {
    std::cout << "usage: real6-calc [--help | --version]\n"
                 "Reads one operation a line on standard input and answers each with one line.\n"
                 "A and B are six-byte reals as 12 hexadecimal digits, byte 0 first "
                 "(810000000000 is 1).\n"
                 "\n";
    for (const trigroups::calc::CalcVerb& verb : trigroups::calc::calcVerbs()) {
        std::string usage = "  " + std::string(verb.name) + " " + std::string(verb.operands);
        usage.resize(usage.size() < 20 ? 20 : usage.size() + 1, ' ');
        std::cout << usage << verb.answer << '\n';
    }
    std::cout << "\n"
                 "An empty line gives an empty line; a line that does not parse gives 'invalid'\n"
                 "and a reason on standard error. Exit status 1 if any line was invalid, else "
                 "0.\n";
}

int answerLines() {
    std::ios::sync_with_stdio(false);
    bool anyInvalid = false;
    std::uint64_t lineNumber = 0;
    std::string input;
    while (std::getline(std::cin, input)) {
        ++lineNumber;
        const trigroups::calc::CalcAnswer answer = trigroups::calc::answerCalcLine(input);
        std::cout << answer.line << '\n';
        if (!answer.problem.empty()) {
            anyInvalid = true;
            std::cerr << "real6-calc: line " << lineNumber << ": " << answer.problem << '\n';
        }
        // Interactive use sees each answer at once; piped input is answered in blocks.
        if (std::cin.rdbuf()->in_avail() <= 0) {
            std::cout.flush();
        }
    }
    std::cout.flush();
    return anyInvalid ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc <= 1) {
        return answerLines();
    }
    const std::string_view option = argv[1];
    if (argc == 2 && option == "--help") {
        printHelp();
        return 0;
    }
    if (argc == 2 && option == "--version") {
        std::cout << "real6-calc (trigroups) " TRIGROUPS_VERSION "\n";
        return 0;
    }
    if (argc > 2 && (option == "--help" || option == "--version")) {
        std::cerr << "real6-calc: " << option << " takes no further arguments (try --help)\n";
    } else {
        std::cerr << "real6-calc: unknown option '" << option << "' (try --help)\n";
    }
    return kUsageErrorStatus;
}
