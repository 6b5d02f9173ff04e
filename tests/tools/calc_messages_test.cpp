// How real6-calc names a file in its messages: as written, a Windows path and any UTF-8
// character included, with only the bytes a terminal would act on escaped; words from the
// input, by contrast, keep every byte outside printable ASCII escaped.
#include "tools/calc_messages.h"

#include <gtest/gtest.h>

#include <string>

namespace trigroups::calc {
namespace {

struct NameCase {
    const char* what;
    std::string name;
    std::string shown;
};

TEST(EscapedName, ShowsTheNameAsWrittenEscapingOnlyWhatATerminalWouldActOn) {
    const NameCase cases[] = {
        {"a Windows path", R"(C:\Users\someone\values.bin)", R"(C:\Users\someone\values.bin)"},
        {"two bytes", "caf\xC3\xA9.bin", "caf\xC3\xA9.bin"},
        {"three bytes", "\xE4\xB8\xAD.bin", "\xE4\xB8\xAD.bin"},
        {"four bytes", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
        {"the first after the C1 controls", "\xC2\xA0", "\xC2\xA0"},
        {"the last code point", "\xF4\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF"},
        {"control bytes", "a\tb\nc\x1B]0;x\x07", R"(a\x09b\x0Ac\x1B]0;x\x07)"},
        {"delete", "a\x7F", R"(a\x7F)"},
        {"a C1 control",
         "a\xC2\x9B"
         "1m",
         R"(a\xC2\x9B1m)"},
        {"the last C1 control", "\xC2\x9F", R"(\xC2\x9F)"},
        {"a byte of another code page", "caf\xE9.bin", R"(caf\xE9.bin)"},
        {"a lone continuation", "\x80x", R"(\x80x)"},
        {"a sequence cut short", "\xE4\xB8", R"(\xE4\xB8)"},
        {"a sequence cut by ASCII", "\xE4\xB8x", R"(\xE4\xB8x)"},
        {"an overlong slash", "\xC0\xAF", R"(\xC0\xAF)"},
        {"an overlong three", "\xE0\x9F\xBF", R"(\xE0\x9F\xBF)"},
        {"an overlong four", "\xF0\x8F\xBF\xBF", R"(\xF0\x8F\xBF\xBF)"},
        {"a UTF-16 half", "\xED\xA0\x80", R"(\xED\xA0\x80)"},
        {"the last before the halves", "\xED\x9F\xBF", "\xED\x9F\xBF"},
        {"beyond the last code point", "\xF4\x90\x80\x80", R"(\xF4\x90\x80\x80)"},
        {"no lead at all", "\xF5\x80\x80\x80", R"(\xF5\x80\x80\x80)"},
    };
    for (const NameCase& c : cases) {
        EXPECT_EQ(escapedName(c.name), c.shown) << c.what;
    }
}

TEST(EscapedName, NamesAFileInEveryMessageButStandardInput) {
    EXPECT_EQ(sourceName(R"(C:\data\v.bin)"), R"(C:\data\v.bin)");
    EXPECT_EQ(lineLocation("\xE4\xB8\xAD\n.txt", 3), "\xE4\xB8\xAD\\x0A.txt:3");
    EXPECT_EQ(lineLocation("-", 3), "<stdin>:3");
    // Not a bare colon at the head of the message.
    EXPECT_EQ(sourceName(""), "''");
}

TEST(Quoted, KeepsEveryByteOutsidePrintableAsciiEscaped) {
    EXPECT_EQ(quoted("\xE4\xB8\xAD\\"), R"('\xE4\xB8\xAD\x5C')");
}

}  // namespace
}  // namespace trigroups::calc
