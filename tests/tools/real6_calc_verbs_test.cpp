// The calculator's verbs through the protocol: nearest's answers and reason, how a bad word is
// quoted in a reason, and the format verbs and command-line words beside the line.
#include "tools/real6_calc_verbs.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "tools/real6_calc_protocol.h"

namespace trigroups {
namespace {

struct LineCase {
    std::string line;
    std::string answer;
};

// nearest answers with parse's value or error (the library's tests hold its forms), and a text
// that is not a number with what nearest reads.
TEST(Nearest, AnswersAsParseAndSaysWhatItReads) {
    const LineCase cases[] = {
        {"nearest -.5e3", "8900000000FA"},
        {"nearest 0x1.8p+1", "820000000040"},
        {"nearest 0x1.ffffffffffp+126", "error 205"},
        {"nearest 0x1p-999999999", "000000000000"},
    };
    for (const LineCase& c : cases) {
        const calc::CalcAnswer answer = calc::answerCalcLine(c.line);
        EXPECT_EQ(calc::answerLine(answer), c.answer) << c.line;
        EXPECT_EQ(answer.problem(), "") << c.line;
    }
    for (const std::string_view text : {".", "0x1.8", "1,5"}) {
        const calc::CalcAnswer answer = calc::answerCalcLine("nearest " + std::string(text));
        EXPECT_EQ(calc::answerLine(answer), "invalid") << text;
        EXPECT_EQ(answer.problem(),
                  "expected a decimal such as 12, -1.5, .5, 5. or 2.5e-3, or a hexfloat such as "
                  "0x1.8p+1, of at most 1000 digits: '" +
                      std::string(text) + "'")
            << text;
    }
}

// Reasons quote at most 40 bytes of the word, every byte that is not printable ASCII (and the
// backslash) as \xHH, and add an ellipsis when they cut.
TEST(Reasons, QuoteTheBadWordShortAndEscaped) {
    const std::string fortyBytes(40, '7');
    const LineCase cases[] = {
        {"decode \x1B]0;T\x07", "not 12 hexadecimal digits: '\\x1B]0;T\\x07'"},
        {"decode a\\b\xFF", "not 12 hexadecimal digits: 'a\\x5Cb\\xFF'"},
        {std::string("decode \0\x7F", 9), "not 12 hexadecimal digits: '\\x00\\x7F'"},
        {"decode " + fortyBytes, "not 12 hexadecimal digits: '" + fortyBytes + "'"},
        {"decode " + fortyBytes + "8", "not 12 hexadecimal digits: '" + fortyBytes + "\u2026'"},
        // The cut counts the word's bytes, not their escapes.
        {"decode " + std::string(39, 'x') + "\x1Byy",
         "not 12 hexadecimal digits: '" + std::string(39, 'x') + "\\x1B\u2026'"},
        {"frobnicate\x1B[2J", "unknown operation 'frobnicate\\x1B[2J'"},
        {"fromInt32 " + std::string(100, '9'),
         "not a signed 32-bit decimal: '" + std::string(40, '9') + "\u2026'"},
    };
    for (const LineCase& c : cases) {
        const calc::CalcAnswer answer = calc::answerCalcLine(c.line);
        EXPECT_EQ(calc::answerLine(answer), "invalid");
        EXPECT_EQ(answer.problem(), c.answer);
    }
}

TEST(Verbs, FormatVerbsAnswerAsTheirFormatsAndTheCommandLineAsTheLine) {
    const LineCase cases[] = {
        {"shortest 7DCDCCCCCC4C", "0.1"},
        {"exact 7dcdcccccc4c", "0.1000000000000227373675443232059478759765625"},
        {"hexfloat 820000000040", "0x1.8p+1"},
        {"hex 7dcdcccccc4c", "7DCDCCCCCC4C"},
        {"shortest 00FF00000080", "0"},
        {"hex 00FF00000080", "00FF00000080"},
        {"shortest 7DCDCCCCCC4", "invalid"},
        {"hexfloat", "invalid"},
        // Decimal operands take decimal digits only.
        {"fromInt32 -12", "8400000000C0"},
        {"fromInt32 12a", "invalid"},
        {"writeReal 810000000000 1 b", "invalid"},
    };
    for (const LineCase& c : cases) {
        EXPECT_EQ(calc::answerLine(calc::answerCalcLine(c.line)), c.answer) << c.line;
    }
    // A command line's words answer as the words of a line; a blank inside one is part of it.
    const std::vector<std::pair<std::vector<std::string_view>, std::string>> commandLines = {
        {{"add", "810000000000", "810000000000"}, "820000000000"},
        {{"nearest", "0.1"}, "7DCDCCCCCC4C"},
        {{"nearest", "1 2"}, "invalid"},
        {{"add"}, "invalid"},
        {{"decode", "810000000000", "x"}, "invalid"},
        {{"frobnicate"}, "invalid"},
    };
    for (const auto& [words, answer] : commandLines) {
        const calc::CalcAnswer fromWords = calc::answerCalcWords(words);
        EXPECT_EQ(calc::answerLine(fromWords), answer) << words[0];
        EXPECT_EQ(fromWords.problem().empty(), answer != "invalid") << words[0];
    }
    // dump's formats are the verbs that have one.
    std::vector<std::string_view> formats;
    for (const calc::CalcVerb& verb : calc::calcVerbs()) {
        if (verb.format != nullptr) {
            formats.push_back(verb.name);
        }
    }
    EXPECT_EQ(formats, (std::vector<std::string_view>{"shortest", "exact", "hexfloat", "hex"}));
}

}  // namespace
}  // namespace trigroups
