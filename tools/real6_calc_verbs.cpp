#include "tools/real6_calc_verbs.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "tools/calc_messages.h"
#include "tools/real6_exact.h"

namespace trigroups::calc {
namespace {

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

std::string errorText(std::uint16_t error) {
    return "error " + std::to_string(error);
}

std::string resultText(Real6Result result) {
    return result.error != 0 ? errorText(result.error) : formattedText(hexText, result.value);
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

CalcAnswer answerFromInt32(const CalcVerb& /*verb*/, Operands operands) {
    const auto n = parseDecimal(operands[0], INT32_MIN, INT32_MAX);
    if (!n) {
        return invalid("not a signed 32-bit decimal: " + quoted(operands[0]));
    }
    return answered(
        resultText(Real6Result{real6::exactFromInt32(static_cast<std::int32_t>(*n)), 0}));
}

// answer(values) for the first `count` operands read as six-byte reals, or the reason the
// first that is not one is not.
template <std::size_t count, typename Answer>
CalcAnswer withReals(Operands operands, Answer answer) {
    std::array<Real6, count> values{};
    for (std::size_t i = 0; i < count; ++i) {
        const std::optional<Real6> value = parseReal6(operands[i]);
        if (!value) {
            return invalid("not 12 hexadecimal digits: " + quoted(operands[i]));
        }
        values[i] = *value;
    }
    return answer(values);
}

template <Real6Result (*operation)(Real6, Real6) noexcept>
CalcAnswer answerArithmetic(const CalcVerb& /*verb*/, Operands operands) {
    return withReals<2>(operands,
                        [](const auto& v) { return answered(resultText(operation(v[0], v[1]))); });
}

CalcAnswer answerCompare(const CalcVerb& /*verb*/, Operands operands) {
    return withReals<2>(
        operands, [](const auto& v) { return answered(orderText(real6::orderOf(v[0], v[1]))); });
}

CalcAnswer answerTrunc(const CalcVerb& /*verb*/, Operands operands) {
    return withReals<1>(operands, [](const auto& v) {
        const Int32Result result = real6::tryTrunc(v[0]);
        return answered(result.error != 0 ? errorText(result.error) : std::to_string(result.value));
    });
}

CalcAnswer answerSqrt(const CalcVerb& /*verb*/, Operands operands) {
    return withReals<1>(operands,
                        [](const auto& v) { return answered(resultText(real6::trySqrt(v[0]))); });
}

CalcAnswer answerWriteReal(const CalcVerb& /*verb*/, Operands operands) {
    return withReals<1>(operands, [operands](const auto& v) {
        const auto width = parseDecimal(operands[1], INT16_MIN, INT16_MAX);
        const auto decimals = parseDecimal(operands[2], INT16_MIN, INT16_MAX);
        if (!width || !decimals) {
            return invalid("width and decimals must be signed 16-bit decimals");
        }
        return answered(writeRealLine(v[0], static_cast<std::int16_t>(*width),
                                      static_cast<std::int16_t>(*decimals)));
    });
}

CalcAnswer answerDecode(const CalcVerb& /*verb*/, Operands operands) {
    return withReals<1>(operands, [](const auto& v) { return answered(decodeText(v[0])); });
}

CalcAnswer answerNearest(const CalcVerb& /*verb*/, Operands operands) {
    const std::optional<Real6Result> result = nearestReal6(operands[0]);
    if (!result) {
        return invalid(std::string(kNearestSyntax) + ": " + quoted(operands[0]));
    }
    return answered(resultText(*result));
}

CalcAnswer answerInFormat(const CalcVerb& verb, Operands operands) {
    return withReals<1>(
        operands, [&verb](const auto& v) { return answered(formattedText(verb.format, v[0])); });
}

constexpr std::array kCalcVerbs{
    CalcVerb{"fromInt32", 1, "N", "the Real6 of a signed 32-bit decimal", answerFromInt32},
    CalcVerb{"add", 2, "A B", "A + B, or error 205", answerArithmetic<real6::tryAdd>},
    CalcVerb{"subtract", 2, "A B", "A - B, or error 205", answerArithmetic<real6::trySubtract>},
    CalcVerb{"multiply", 2, "A B", "A * B, or error 205", answerArithmetic<real6::tryMultiply>},
    CalcVerb{"divide", 2, "A B", "A / B, or error 200 or 205", answerArithmetic<real6::tryDivide>},
    CalcVerb{"compare", 2, "A B", "less, equal or greater", answerCompare},
    CalcVerb{"trunc", 1, "A", "A rounded toward zero, or error 207", answerTrunc},
    CalcVerb{"sqrt", 1, "A", "the square root of A, or error 207", answerSqrt},
    CalcVerb{"writeReal", 3, "A W D", "the text of A in a field of width W with D decimals",
             answerWriteReal},
    CalcVerb{"decode", 1, "A", "the sign, exponent, fraction and exact decimal value of A",
             answerDecode},
    CalcVerb{"nearest", 1, "D", "the Real6 nearest the decimal or hexfloat D, or error 205",
             answerNearest},
    CalcVerb{"shortest", 1, "A", "the shortest decimal that nearest reads back as A",
             answerInFormat, shortestText},
    CalcVerb{"exact", 1, "A", "every digit of the decimal value of A", answerInFormat, exactText},
    CalcVerb{"hexfloat", 1, "A", "A exactly in C's %a form, such as 0x1.8p+1", answerInFormat,
             hexFloatText},
    CalcVerb{"hex", 1, "A", "the 12 hexadecimal digits of A", answerInFormat, hexText},
};

}  // namespace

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

std::span<const CalcVerb> calcVerbs() {
    return kCalcVerbs;
}

const CalcVerb* verbNamed(std::string_view name) {
    for (const CalcVerb& verb : kCalcVerbs) {
        if (verb.name == name) {
            return &verb;
        }
    }
    return nullptr;
}

}  // namespace trigroups::calc
