#include "tools/real6_calc_protocol.h"

#include <array>
#include <cstddef>
#include <optional>
#include <utility>

#include "tools/real6_calc_verbs.h"
#include "tools/real6_exact.h"

namespace trigroups::calc {
namespace {

constexpr std::size_t kMostWords = 4;

struct Words {
    std::array<std::string_view, kMostWords> items{};
    std::size_t count = 0;
    bool tooMany = false;
};

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

Words splitWords(std::string_view line) {
    Words words;
    std::size_t at = 0;
    while (at < line.size()) {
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
        if (words.count == kMostWords) {
            words.tooMany = true;
            break;
        }
        words.items[words.count++] = line.substr(start, at - start);
    }
    return words;
}

std::optional<std::uint32_t> hexDigitValue(char c) {
    if (c >= '0' && c <= '9') {
        return static_cast<std::uint32_t>(c - '0');
    }
    if (c >= 'A' && c <= 'F') {
        return static_cast<std::uint32_t>(c - 'A' + 10);
    }
    if (c >= 'a' && c <= 'f') {
        return static_cast<std::uint32_t>(c - 'a' + 10);
    }
    return std::nullopt;
}

// Twelve hexadecimal digits, byte 0 first.
std::optional<Real6> parseReal6(std::string_view word) {
    if (word.size() != 12) {
        return std::nullopt;
    }
    Real6 value;
    for (std::size_t i = 0; i < 6; ++i) {
        const auto high = hexDigitValue(word[2 * i]);
        const auto low = hexDigitValue(word[2 * i + 1]);
        if (!high || !low) {
            return std::nullopt;
        }
        value.bytes[i] = static_cast<std::uint8_t>(*high * 16U + *low);
    }
    return value;
}

// A decimal with an optional sign, within least..most.
std::optional<std::int64_t> parseDecimal(std::string_view word, std::int64_t least,
                                         std::int64_t most) {
    bool negative = false;
    if (!word.empty() && (word.front() == '-' || word.front() == '+')) {
        negative = word.front() == '-';
        word.remove_prefix(1);
    }
    if (word.empty()) {
        return std::nullopt;
    }
    constexpr std::int64_t kBeyondAnyLimit = std::int64_t{1} << 40;
    std::int64_t magnitude = 0;
    for (const char c : word) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        magnitude = magnitude * 10 + (c - '0');
        if (magnitude > kBeyondAnyLimit) {
            return std::nullopt;
        }
    }
    const std::int64_t value = negative ? -magnitude : magnitude;
    if (value < least || value > most) {
        return std::nullopt;
    }
    return value;
}

std::string hexText(Real6 value) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    for (const std::uint8_t byte : value.bytes) {
        text += kDigits[byte >> 4U];
        text += kDigits[byte & 0xFU];
    }
    return text;
}

std::string errorText(std::uint16_t error) {
    return "error " + std::to_string(error);
}

std::string resultText(Real6Result result) {
    return result.error != 0 ? errorText(result.error) : hexText(result.value);
}

std::string orderText(Real6Order order) {
    switch (order) {
        case Real6Order::less:
            return "less";
        case Real6Order::equal:
            return "equal";
        case Real6Order::greater:
            break;
    }
    return "greater";
}

CalcAnswer invalid(std::string problem) {
    return CalcAnswer{"invalid", std::move(problem)};
}

CalcAnswer answered(std::string line) {
    return CalcAnswer{std::move(line), {}};
}

using BinaryOperation = Real6Result (*)(Real6, Real6);

std::optional<BinaryOperation> binaryOperationNamed(std::string_view name) {
    if (name == "add") {
        return real6::tryAdd;
    }
    if (name == "subtract") {
        return real6::trySubtract;
    }
    if (name == "multiply") {
        return real6::tryMultiply;
    }
    if (name == "divide") {
        return real6::tryDivide;
    }
    return std::nullopt;
}

std::size_t operandCountOf(std::string_view name) {
    for (const CalcVerb& verb : kCalcVerbs) {
        if (verb.name == name) {
            return verb.operandCount;
        }
    }
    return 0;
}

CalcAnswer answerWords(const Words& words) {
    const std::string_view name = words.items[0];
    const std::size_t operands = operandCountOf(name);
    if (operands == 0) {
        return invalid("unknown operation '" + std::string(name) + "'");
    }
    if (words.tooMany || words.count != operands + 1) {
        return invalid(std::string(name) + " takes " + std::to_string(operands) + " operand" +
                       (operands == 1 ? "" : "s"));
    }
    if (name == "fromInt32") {
        const auto n = parseDecimal(words.items[1], INT32_MIN, INT32_MAX);
        if (!n) {
            return invalid("not a signed 32-bit decimal: '" + std::string(words.items[1]) + "'");
        }
        return answered(hexText(real6::exactFromInt32(static_cast<std::int32_t>(*n))));
    }
    if (name == "nearest") {
        const std::optional<Real6Result> result = nearestReal6(words.items[1]);
        if (!result) {
            return invalid(std::string(kNearestSyntax) + ": '" + std::string(words.items[1]) + "'");
        }
        return answered(resultText(*result));
    }
    const auto a = parseReal6(words.items[1]);
    if (!a) {
        return invalid("not 12 hexadecimal digits: '" + std::string(words.items[1]) + "'");
    }
    if (name == "trunc") {
        const Int32Result result = real6::tryTrunc(*a);
        return answered(result.error != 0 ? errorText(result.error) : std::to_string(result.value));
    }
    if (name == "decode") {
        return answered(decodeText(*a));
    }
    if (name == "sqrt") {
        return answered(resultText(real6::trySqrt(*a)));
    }
    if (name == "writeReal") {
        const auto width = parseDecimal(words.items[2], INT16_MIN, INT16_MAX);
        const auto decimals = parseDecimal(words.items[3], INT16_MIN, INT16_MAX);
        if (!width || !decimals) {
            return invalid("width and decimals must be signed 16-bit decimals");
        }
        return answered(writeRealLine(*a, static_cast<std::int16_t>(*width),
                                      static_cast<std::int16_t>(*decimals)));
    }
    const auto b = parseReal6(words.items[2]);
    if (!b) {
        return invalid("not 12 hexadecimal digits: '" + std::string(words.items[2]) + "'");
    }
    if (name == "compare") {
        return answered(orderText(real6::orderOf(*a, *b)));
    }
    return answered(resultText((**binaryOperationNamed(name))(*a, *b)));
}

}  // namespace

CalcAnswer answerCalcLine(std::string_view input) {
    // Lines from a file written with CR LF line ends answer as the same lines without them.
    if (!input.empty() && input.back() == '\r') {
        input.remove_suffix(1);
    }
    const Words words = splitWords(input);
    if (words.count == 0) {
        return answered("");
    }
    return answerWords(words);
}

}  // namespace trigroups::calc
