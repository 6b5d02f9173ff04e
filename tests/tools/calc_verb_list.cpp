// Prints real6-calc's verbs and commands from the tables the tool is built with, one a line as
// "name|operands" ("add|A B", and "dump|" for a command), for the checks of --help and of the
// manual page: they follow the code's one list without reading its source.
#include <cstdio>
#include <string>

#include "tools/real6_calc_commands.h"
#include "tools/real6_calc_verbs.h"

int main() {
    namespace calc = trigroups::calc;
    std::string list;
    for (const calc::CalcVerb& verb : calc::calcVerbs()) {
        list += std::string(verb.name) + "|" + std::string(verb.operands) + "\n";
    }
    for (const calc::CalcCommand& command : calc::calcCommands()) {
        list += std::string(command.name) + "|\n";
    }
    return std::fputs(list.c_str(), stdout) >= 0 && std::fflush(stdout) == 0 ? 0 : 1;
}
