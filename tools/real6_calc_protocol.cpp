#include "tools/real6_calc_protocol.h"

#include <array>
#include <cstddef>

#include "tools/calc_messages.h"
#include "tools/real6_calc_verbs.h"

namespace trigroups::calc {
namespace {

// One more word than any verb takes, so that a line with too many is seen as such.
constexpr std::size_t kMostWords = 5;

struct Words {
    std::array<std::string_view, kMostWords> items{};
    std::size_t count = 0;
};

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

Words splitWords(std::string_view line) {
    Words words;
    std::size_t at = 0;
    while (at < line.size() && words.count < kMostWords) {
        while (at < line.size() && isBlank(line[at])) {
            ++at;
        }
        const std::size_t start = at;
        while (at < line.size() && !isBlank(line[at])) {
            ++at;
        }
        if (at == start) {
            break;
        }
        words.items[words.count++] = line.substr(start, at - start);
    }
    return words;
}

}  // namespace

CalcAnswer answerCalcWords(std::span<const std::string_view> words) {
    if (words.empty()) {
        return CalcAnswer{"", {}};
    }
    const CalcVerb* const verb = verbNamed(words[0]);
    if (verb == nullptr) {
        return CalcAnswer{"invalid", "unknown operation " + quoted(words[0])};
    }
    const Operands operands = words.subspan(1);
    if (operands.size() != verb->operandCount) {
        return CalcAnswer{"invalid", std::string(verb->name) + " takes " +
                                         std::to_string(verb->operandCount) + " operand" +
                                         (verb->operandCount == 1 ? "" : "s")};
    }
    return verb->handler(*verb, operands);
}

CalcAnswer answerCalcLine(std::string_view input) {
    // Lines from a file written with CR LF line ends answer as the same lines without them.
    if (!input.empty() && input.back() == '\r') {
        input.remove_suffix(1);
    }
    const Words words = splitWords(input);
    return answerCalcWords(std::span(words.items).first(words.count));
}

}  // namespace trigroups::calc
