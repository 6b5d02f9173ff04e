// The calculator's verbs through the protocol: what nearest reads and refuses.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "tools/real6_calc_protocol.h"

namespace trigroups {
namespace {

struct LineCase {
    std::string line;
    std::string answer;
};

TEST(Nearest, ReadsEveryFormOfDecimalAndHexfloat) {
    const LineCase cases[] = {
        {"nearest .5", "800000000000"},
        {"nearest 5.", "830000000020"},
        {"nearest -.5e3", "8900000000FA"},
        {"nearest +.25E+1", "820000000020"},
        {"nearest 0x1.8p+1", "820000000040"},
        {"nearest -0X1P-128", "010000000080"},
        {"nearest 0x.8p1", "810000000000"},
        {"nearest 0x18p-3", "820000000040"},
        {"nearest 0x0p+0", "000000000000"},
        {"nearest 0x1.fffffffffep+126", "FFFFFFFFFF7F"},
        // A half between two values goes away from zero; below half of the smallest is zero,
        // at or past half a unit above the largest is an overflow.
        {"nearest 0x1.0000000001p+0", "810100000000"},
        {"nearest -0x1.0000000000fffp+0", "810000000080"},
        {"nearest 0x1.ffffffffffp-129", "010000000000"},
        {"nearest 0x1.fffffffffefp-129", "000000000000"},
        {"nearest 0x1.fffffffffefp+126", "FFFFFFFFFF7F"},
        {"nearest 0x1.ffffffffffp+126", "error 205"},
        {"nearest 0x1p+127", "error 205"},
        {"nearest 0x1p+999999999", "error 205"},
        {"nearest 0x1p-999999999", "000000000000"},
    };
    for (const LineCase& c : cases) {
        const calc::CalcAnswer answer = calc::answerCalcLine(c.line);
        EXPECT_EQ(answer.line, c.answer) << c.line;
        EXPECT_EQ(answer.problem, "") << c.line;
    }
}

TEST(Nearest, RefusesOtherTextsSayingWhatItExpected) {
    for (const std::string_view text :
         {".", "-.", "e5", ".e5", "5.e", "0x10", "0x", "0xp1", "0x1.8", "0x1.8p", "0x1g", "1x1p1",
          "0x1p1.5", "--1", "1.2.3"}) {
        const calc::CalcAnswer answer = calc::answerCalcLine("nearest " + std::string(text));
        EXPECT_EQ(answer.line, "invalid") << text;
        EXPECT_EQ(answer.problem,
                  "expected a decimal such as 12, -1.5, .5, 5. or 2.5e-3, or a hexfloat such as "
                  "0x1.8p+1, of at most 1000 digits: '" +
                      std::string(text) + "'")
            << text;
    }
}

}  // namespace
}  // namespace trigroups
