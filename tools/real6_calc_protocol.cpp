/*
 * Answers one operation: the words of a line, or of the command line, pick a verb from the table,
 * and its handler turns the operands into the output line or a Problem.
 */
#include "tools/real6_calc_protocol.h"

#include <string>

#include "tools/calc_messages.h"
#include "tools/calc_words.h"
#include "tools/real6_calc_verbs.h"

namespace trigroups::calc {

CalcAnswer answerCalcWords(std::span<const std::string_view> words) {
    if (words.empty()) {
        return std::string();
    }
    const CalcVerb* const verb = verbNamed(words[0]);
    if (verb == nullptr) {
        return Problem{"unknown operation " + quoted(words[0])};
    }
    const Operands operands = words.subspan(1);
    // Handlers index their operands unchecked, so the count must match before the call.
    if (operands.size() != verb->operandCount) {
        return Problem{std::string(verb->name) + " takes " + std::to_string(verb->operandCount) +
                       " operand" + (verb->operandCount == 1 ? "" : "s")};
    }
    return verb->handler(*verb, operands);
}

CalcAnswer answerCalcLine(std::string_view input) {
    return answerCalcWords(splitLine(input).words());
}

// A good answer's view points into it, so keep the answer alive meanwhile.
std::string_view answerLine(const CalcAnswer& answer) {
    return answer.ok() ? std::string_view(answer.value()) : std::string_view("invalid");
}

}  // namespace trigroups::calc
