/*
 * Holds the table of operations and the handlers that answer them. A handler gets its own table
 * entry and the operands as text, parses them, calls the real6 functions and returns one output
 * line, or a Problem when an operand does not parse. An error of the operation itself is still a
 * good answer and becomes a line such as "error 205". Callers look a verb up and check its operand
 * count before they call the handler, while the help prints the texts of the same entries.
 */
#include "tools/real6_calc_verbs.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "real6/real6_layout.h"
#include "real6/real6_text_digits.h"
#include "tools/calc_decimal.h"
#include "tools/calc_messages.h"
#include "trigroups/real6/text.h"

namespace trigroups::calc {
namespace {

// A decimal with an optional sign, within least..most.
std::optional<std::int64_t> parseSigned(std::string_view word, std::int64_t least,
                                        std::int64_t most) {
    // Text that is no number and a number out of range both give nullopt, so callers report them
    // alike. The bounds are what make the callers' narrowing casts lossless.
    const std::optional<DecimalInRange> parsed = parseDecimal(word, true, least, most);
    if (!parsed || parsed->where != DecimalInRange::Where::within) {
        return std::nullopt;
    }
    return parsed->value;
}

std::string errorText(std::uint16_t error) {
    return "error " + std::to_string(error);
}

// A nonzero error hides the value: only one of the two reaches the line.
std::string resultText(Real6Result result) {
    return result.error != 0 ? errorText(result.error) : real6::toHexBytes(result.value);
}

std::string orderText(Real6Order order) {
    switch (order) {
        case Real6Order::less:
            return "less";
        case Real6Order::equal:
            return "equal";
        // Leaves the switch for the final return, so every path returns a text.
        case Real6Order::greater:
            break;
    }
    return "greater";
}

// A line and a reason both start as a plain string; this and answered keep the two apart at each
// return.
CalcAnswer invalid(std::string problem) {
    return Problem{std::move(problem)};
}

CalcAnswer answered(std::string line) {
    return line;
}

CalcAnswer answerFromInt32(const CalcVerb& /*verb*/, Operands operands) {
    const auto n = parseSigned(operands[0], INT32_MIN, INT32_MAX);
    if (!n) {
        return invalid("not a signed 32-bit decimal: " + quoted(operands[0]));
    }
    // The conversion cannot fail, since 39 fraction bits and the implied leading one hold every
    // 32-bit integer; the error is therefore a fixed 0.
    return answered(
        resultText(Real6Result{real6::exactFromInt32(static_cast<std::int32_t>(*n)), 0}));
}

// answer(values) for the first `count` operands read as six-byte reals, or the reason the
// first that is not one is not.
template <std::size_t count, typename Answer>
CalcAnswer withReals(Operands operands, Answer answer) {
    // Needs at least count operands. Any further ones are left to answer, which is how writeReal
    // gets its width and decimals.
    std::array<Real6, count> values{};
    for (std::size_t i = 0; i < count; ++i) {
        const std::optional<Real6> value = real6::parseHexBytes(operands[i]);
        if (!value) {
            return invalid("not 12 hexadecimal digits: " + quoted(operands[i]));
        }
        values[i] = *value;
    }
    return answer(values);
}

// The operation is a template argument, so each instance is a plain function with the handler
// signature that the table stores.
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
        // The result is an integer, so it is written in decimal and not as six bytes through
        // resultText.
        const Int32Result result = real6::tryTrunc(v[0]);
        return answered(result.error != 0 ? errorText(result.error) : std::to_string(result.value));
    });
}

CalcAnswer answerSqrt(const CalcVerb& /*verb*/, Operands operands) {
    return withReals<1>(operands,
                        [](const auto& v) { return answered(resultText(real6::trySqrt(v[0]))); });
}

CalcAnswer answerWriteReal(const CalcVerb& /*verb*/, Operands operands) {
    // The span is captured because withReals passes on only the parsed reals. A is checked first,
    // so a bad A is the reason given even when W or D is bad too.
    return withReals<1>(operands, [operands](const auto& v) {
        const auto width = parseSigned(operands[1], INT16_MIN, INT16_MAX);
        const auto decimals = parseSigned(operands[2], INT16_MIN, INT16_MAX);
        if (!width || !decimals) {
            return invalid("width and decimals must be signed 16-bit decimals");
        }
        return answered(writeRealLine(v[0], static_cast<std::int16_t>(*width),
                                      static_cast<std::int16_t>(*decimals)));
    });
}

// "+ exponent 130 fraction 0x4000000000 = 3": the stored fields and every digit of the value.
std::string decodeText(Real6 value) {
    const real6::Bits bits = real6::loadBits(value);
    const bool negative = real6::signOf(bits) != 0;
    const std::uint32_t exponentByte = real6::exponentOf(bits);
    const std::uint64_t fraction = real6::fractionOf(bits);
    std::string line = negative ? "-" : "+";
    line += " exponent " + std::to_string(exponentByte) + " fraction 0x";
    // The 39 bits as ten digits, the top one of three bits.
    for (std::uint32_t shift = 36;; shift -= 4) {
        line += real6::digits::kUpperHex[(fraction >> shift) & 0xFU];
        // The loop ends here and not in its header: shift is unsigned, so 0 - 4 would wrap and a
        // test for shift >= 0 would always hold.
        if (shift == 0) {
            break;
        }
    }
    // Exponent 0 means zero whatever the other bits are. The longer text appears when the sign or
    // the fraction is set, so that such a zero can be told from the plain one.
    if (exponentByte == 0) {
        return line + (negative || fraction != 0 ? " = 0 (exponent 0: zero, other bits ignored)"
                                                 : " = 0 (zero)");
    }
    // For exponent 130 and fraction 0x4000000000, the fraction is half of 2^39, so the value is
    // 1.5 * 2^(130 - 129) = 3.
    return line + " = " + real6::toExact(value);
}

CalcAnswer answerDecode(const CalcVerb& /*verb*/, Operands operands) {
    return withReals<1>(operands, [](const auto& v) { return answered(decodeText(v[0])); });
}

// Text that does not parse is invalid, but a number too large for the format did parse and is
// answered with its error number.
CalcAnswer answerNearest(const CalcVerb& /*verb*/, Operands operands) {
    const std::optional<Real6Result> result = real6::parse(operands[0]);
    if (!result) {
        return invalid(std::string(kNearestSyntax) + ": " + quoted(operands[0]));
    }
    return answered(resultText(*result));
}

// Serves the verbs whose entry names a format function, which writes into area and returns the
// length used; an entry without one must not use this handler.
CalcAnswer answerInFormat(const CalcVerb& verb, Operands operands) {
    return withReals<1>(operands, [&verb](const auto& v) {
        std::array<char, real6::kLongestText> area{};
        return answered(std::string(area.data(), verb.format(v[0], area)));
    });
}

// The count must agree with the operand names beside it and with the highest index the handler
// reads. Entries appear in the help in this order.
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
             answerInFormat, real6::writeShortest},
    CalcVerb{"exact", 1, "A", "every digit of the decimal value of A", answerInFormat,
             real6::writeExact},
    CalcVerb{"hexfloat", 1, "A", "A exactly in C's %a form, such as 0x1.8p+1", answerInFormat,
             real6::writeHexfloat},
    CalcVerb{"hex", 1, "A", "the 12 hexadecimal digits of A", answerInFormat, real6::writeHexBytes},
};

}  // namespace

std::span<const CalcVerb> calcVerbs() {
    return kCalcVerbs;
}

// Names match exactly, case included. The pointer stays valid, as the table lives as long as the
// program; nullptr means no such verb.
const CalcVerb* verbNamed(std::string_view name) {
    for (const CalcVerb& verb : kCalcVerbs) {
        if (verb.name == name) {
            return &verb;
        }
    }
    return nullptr;
}

}  // namespace trigroups::calc
