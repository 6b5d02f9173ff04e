// real6-calc: reads lines of six-byte real operations on standard input and writes one
// answer line for each; the exit status is 1 when any line was invalid.
#include <cstdint>
#include <iostream>
#include <string>

#include "tools/real6_calc_protocol.h"

int main() {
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
