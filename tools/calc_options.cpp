/*
 * Sorts the arguments into options and operands in one pass from left to right, checking option
 * names against the caller's list. The first wrong option ends the pass with a Problem; a request
 * for help only sets a flag, so a wrong option after it is still reported. The names and values in
 * the result are views of the argument texts, which must outlive it.
 */
#include "tools/calc_options.h"

#include <string>

#include "tools/calc_messages.h"

namespace trigroups::calc {
namespace {

constexpr std::string_view kHelp = "--help";

bool isOption(std::string_view argument) {
    // A negative number such as -5 counts as an option too, so as an operand it has to follow
    // "--".
    return argument.size() > 1 && argument[0] == '-';
}

const KnownOption* findOption(std::span<const KnownOption> known, std::string_view name) {
    for (const KnownOption& option : known) {
        if (option.name == name) {
            return &option;
        }
    }
    return nullptr;
}

}  // namespace

Outcome<CommandLine> parseCommandLine(std::span<const std::string_view> arguments,
                                      std::span<const KnownOption> known) {
    CommandLine line;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        if (argument == "--") {
            const std::span<const std::string_view> rest = arguments.subspan(i + 1);
            line.operands.insert(line.operands.end(), rest.begin(), rest.end());
            break;
        }
        if (!isOption(argument)) {
            line.operands.push_back(argument);
            continue;
        }
        if (argument == "-h" || argument == kHelp) {
            line.help = true;
            continue;
        }
        const std::size_t equals = argument.find('=');
        // Without an equals sign substr takes the whole argument. The first one splits:
        // --format=a=b has the value a=b.
        const std::string_view name = argument.substr(0, equals);
        // Plain --help was handled above, so an equals sign follows here, if only as in "--help=".
        if (name == kHelp) {
            return Problem{std::string(kHelp) + " takes no value"};
        }
        // Words with a single dash are not looked up, even if the caller's list held one.
        const KnownOption* const option =
            name.substr(0, 2) == "--" ? findOption(known, name) : nullptr;
        if (option == nullptr) {
            return Problem{"unknown option " + quoted(name)};
        }
        if (!option->takesValue) {
            if (equals != std::string_view::npos) {
                return Problem{std::string(name) + " takes no value"};
            }
            line.options.push_back(GivenOption{name, {}});
            continue;
        }
        if (equals != std::string_view::npos) {
            line.options.push_back(GivenOption{name, argument.substr(equals + 1)});
        } else if (i + 1 < arguments.size()) {
            // The next argument is the value whatever it looks like, "--" included; advancing i
            // keeps the loop from parsing it again.
            line.options.push_back(GivenOption{name, arguments[++i]});
        } else {
            return Problem{std::string(name) + " needs a value"};
        }
    }
    return line;
}

}  // namespace trigroups::calc
