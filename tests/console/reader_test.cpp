// The reader over scripted OS reads: the token rules, line skipping, refills and failures.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/console_fixture.h"

namespace trigroups::fake {
namespace {

using std::string_literals::operator""s;

struct ReadCase {
    std::string input;
    std::int32_t value;
    std::uint16_t code;
    std::string unread;
};

class ReadInt32Test : public ConsoleTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(ReadInt32Test, ValueCodeAndWhatStaysUnread) {
    const ReadCase& c = GetParam();
    feed(c.input);
    start();
    EXPECT_EQ(reader().readInt32(), c.value);
    EXPECT_EQ(ioResult(), c.code);
    EXPECT_EQ(unread(), c.unread);
}

const std::string k31ZerosThen1 = std::string(31, '0') + "1";
const std::string k32ZerosThen1 = std::string(32, '0') + "1";

INSTANTIATE_TEST_SUITE_P(
    TokenRules, ReadInt32Test,
    ::testing::Values(
        ReadCase{"  -12\t", -12, 0, "\t"}, ReadCase{"$1F", 31, 0, ""},
        ReadCase{"$ab x", 171, 0, " x"}, ReadCase{"$AB x", 171, 0, " x"},
        ReadCase{"$FFFFFFFF", -1, 0, ""}, ReadCase{"$80000000", INT32_MIN, 0, ""},
        ReadCase{"-$80000000", INT32_MIN, 0, ""}, ReadCase{"-$1", -1, 0, ""},
        ReadCase{"$0000000FF", 255, 0, ""}, ReadCase{"$100000000", 0, 106, ""},
        ReadCase{"12abc ", 0, 106, " "}, ReadCase{"2147483647", INT32_MAX, 0, ""},
        ReadCase{"2147483648", 0, 106, ""}, ReadCase{"-2147483648", INT32_MIN, 0, ""},
        ReadCase{"-2147483649", 0, 106, ""}, ReadCase{"4294967296", 0, 106, ""},
        ReadCase{"+5", 5, 0, ""}, ReadCase{"-0", 0, 0, ""}, ReadCase{"007", 7, 0, ""},
        ReadCase{"-", 0, 106, ""}, ReadCase{"+", 0, 106, ""}, ReadCase{"$", 0, 106, ""},
        ReadCase{"-$", 0, 106, ""}, ReadCase{"- 1", 0, 106, " 1"}, ReadCase{"+-5", 0, 106, ""},
        ReadCase{"--1", 0, 106, ""}, ReadCase{"$-1", 0, 106, ""}, ReadCase{"$g", 0, 106, ""},
        ReadCase{"$1G", 0, 106, ""}, ReadCase{"1e3", 0, 106, ""}, ReadCase{"1.5", 0, 106, ""},
        ReadCase{"0x10", 0, 106, ""}, ReadCase{"1,2,3", 0, 106, ""},
        ReadCase{k31ZerosThen1, 1, 0, ""}, ReadCase{k32ZerosThen1, 0, 0, "1"},
        ReadCase{std::string(40, '1'), 0, 106, std::string(8, '1')}, ReadCase{"", 0, 0, ""},
        ReadCase{"12\x1a"s + "34", 12, 0, "\x1a"s + "34"}, ReadCase{"\0\x01\x1f"s + "7", 7, 0, ""},
        ReadCase{"\r\n\r\n  \t 7\r\n", 7, 0, "\r\n"}, ReadCase{"\x1a"s + "5", 0, 0, "\x1a"s + "5"},
        ReadCase{"\xff\x80", 0, 106, ""}));

TEST_F(ConsoleTest, TheMarkStaysInFrontOfEveryLaterRead) {
    feed("12\x1a"s + "34 \r\n");
    start();
    EXPECT_EQ(reader().readInt32(), 12);
    EXPECT_EQ(reader().readInt32(), 0);
    reader().skipLine();
    EXPECT_EQ(reader().readInt32(), 0);
    EXPECT_EQ(ioResult(), 0);
    EXPECT_EQ(unread(), "\x1a"s + "34 \r\n");
    EXPECT_EQ(os().readCapacities.size(), 1U);  // the mark is in the buffer: no further reads
}

TEST_F(ConsoleTest, EndOfDataIsNoStateEveryReadAsksTheOsAgain) {
    start();
    EXPECT_EQ(reader().readInt32(), 0);
    EXPECT_EQ(reader().readInt32(), 0);
    EXPECT_EQ(os().readCapacities.size(), 2U);
    feed("9");  // data arriving later is read
    EXPECT_EQ(reader().readInt32(), 9);
    EXPECT_EQ(ioResult(), 0);
}

TEST_F(ConsoleTest, ThirtyThreeBytesGiveTwoReads) {
    feed(k32ZerosThen1);
    start();
    EXPECT_EQ(reader().readInt32(), 0);
    EXPECT_EQ(reader().readInt32(), 1);
    EXPECT_EQ(ioResult(), 0);
}

// The program's read statement: three numbers, then the rest of the line.
struct StatementCase {
    std::vector<std::string> reads;  // one OS read each
    std::vector<std::int32_t> values;
    std::uint16_t code;
    std::string unread;
};

class ReadStatementTest : public ConsoleTest,
                          public ::testing::WithParamInterface<StatementCase> {};

TEST_P(ReadStatementTest, ThreeNumbersThenSkipLine) {
    const StatementCase& c = GetParam();
    for (const std::string& chunk : c.reads) {
        feed(chunk);
    }
    start();
    std::vector<std::int32_t> values;
    values.reserve(3);
    for (int i = 0; i < 3; ++i) {
        values.push_back(reader().readInt32());
    }
    reader().skipLine();
    EXPECT_EQ(values, c.values);
    EXPECT_EQ(ioResult(), c.code);
    EXPECT_EQ(unread(), c.unread);
}

INSTANTIATE_TEST_SUITE_P(
    Statements, ReadStatementTest,
    ::testing::Values(
        StatementCase{{"1 2 3\r\n\r\n"}, {1, 2, 3}, 0, "\r\n"},
        StatementCase{{"1\r\n2\r\n3\r\nnext\r\n"}, {1, 2, 3}, 0, "next\r\n"},
        StatementCase{{"5 x 7\r\n"}, {5, 0, 0}, 106, " 7\r\n"}, StatementCase{{}, {0, 0, 0}, 0, ""},
        StatementCase{{"5 4 7 8 9\r\nlast\r\n"}, {5, 4, 7}, 0, "last\r\n"},
        StatementCase{{"1", "2 3", "4\r", "\n7\r", "\nX"}, {12, 34, 7}, 0, "X"},  // across refills
        StatementCase{{"1 2 3\n\n"}, {1, 2, 3}, 0, ""}));  // LF alone ends no line

struct SkipCase {
    std::vector<std::string> reads;
    std::string unread;
};

class SkipLineTest : public ConsoleTest, public ::testing::WithParamInterface<SkipCase> {};

TEST_P(SkipLineTest, NextUnreadByte) {
    for (const std::string& chunk : GetParam().reads) {
        feed(chunk);
    }
    start();
    reader().skipLine();
    EXPECT_EQ(ioResult(), 0);
    EXPECT_EQ(unread(), GetParam().unread);
}

INSTANTIATE_TEST_SUITE_P(
    LineEnds, SkipLineTest,
    ::testing::Values(SkipCase{{"abc\r\ndef"}, "def"}, SkipCase{{"abc\rdef"}, "def"},
                      SkipCase{{"abc\ndef\r\nX"}, "X"}, SkipCase{{"\r\r\nX"}, "\r\nX"},
                      SkipCase{{"abc\x1a"s + "def"}, "\x1a"s + "def"}, SkipCase{{"abc"}, ""},
                      SkipCase{{"abc\r", "\nX"}, "X"}, SkipCase{{"abc\r", "Y"}, "Y"},
                      SkipCase{{"ab", "c", "\r\n"}, ""}, SkipCase{{"\n\r"}, ""}));

TEST_F(ConsoleTest, SkipLineStopsAtTheMarkEveryTime) {
    feed("abc\x1a"s + "def\r\n");
    start();
    reader().skipLine();
    reader().skipLine();
    EXPECT_EQ(unread(), "\x1a"s + "def\r\n");
    EXPECT_EQ(ioResult(), 0);
}

// A failed refill: the token so far is converted, an invalid one turns the code into 106.
struct FailedRefillCase {
    std::string before;
    std::int32_t value;
    std::uint16_t code;
};

class FailedRefillTest : public ConsoleTest,
                         public ::testing::WithParamInterface<FailedRefillCase> {};

TEST_P(FailedRefillTest, TokenSoFarAndCode) {
    const FailedRefillCase& c = GetParam();
    if (!c.before.empty()) {
        feed(c.before);
    }
    os().reads.push_back(ReadStep{"", EIO});
    feed("99");  // never read: the reader is inert once a code is pending
    start();
    EXPECT_EQ(reader().readInt32(), c.value);
    EXPECT_EQ(ioResult(), c.code);
    EXPECT_EQ(reader().readInt32(), 0);
    reader().skipLine();
    EXPECT_EQ(ioResult(), c.code);
    EXPECT_EQ(unread(), "99");
}

INSTANTIATE_TEST_SUITE_P(Refills, FailedRefillTest,
                         ::testing::Values(FailedRefillCase{"12a", 0, 106},
                                           FailedRefillCase{"123", 123, EIO},
                                           FailedRefillCase{"  ", 0, EIO},
                                           FailedRefillCase{"", 0, EIO}));

TEST_F(ConsoleTest, OsErrorNumbersPassUnchangedButNeverReadAsSuccess) {
    EXPECT_EQ(ioCodeFromOsError(EBADF), EBADF);
    EXPECT_EQ(ioCodeFromOsError(ENOSPC), ENOSPC);
    EXPECT_EQ(ioCodeFromOsError(300), 300);  // low 8 bits 44: the exit status is not 0
    EXPECT_EQ(ioCodeFromOsError(256), EIO);
    EXPECT_EQ(ioCodeFromOsError(512), EIO);

    os().reads.push_back(ReadStep{"", 256});
    start();
    reader().skipLine();
    EXPECT_EQ(ioResult(), EIO);
}

TEST_F(ConsoleTest, ClosedReaderReports104AndClosingTwice103) {
    feed("5");
    start();
    reader().close();
    EXPECT_EQ(ioResult(), 0);
    EXPECT_EQ(reader().readInt32(), 0);
    EXPECT_EQ(ioResult(), 104);
    consoleState().ioResult = 0;
    reader().close();
    EXPECT_EQ(ioResult(), 103);
}

// Terminal input: the chunk's final 10 becomes 13 10, so Enter ends the line at once.
struct TerminalCase {
    std::string chunk;
    std::string translated;
};

class TerminalLineEndTest : public ::testing::TestWithParam<TerminalCase> {};

TEST_P(TerminalLineEndTest, Translation) {
    std::string buffer = GetParam().chunk + '?';
    const auto count = translateTerminalLineEnd(reinterpret_cast<std::uint8_t*>(buffer.data()),
                                                static_cast<std::uint16_t>(buffer.size() - 1));
    EXPECT_EQ(buffer.substr(0, count), GetParam().translated);
}

INSTANTIATE_TEST_SUITE_P(Chunks, TerminalLineEndTest,
                         ::testing::Values(TerminalCase{"5 4 7\n", "5 4 7\r\n"},
                                           TerminalCase{"\n", "\r\n"}, TerminalCase{"", ""},
                                           TerminalCase{"abc", "abc"}, TerminalCase{"a\nb", "a\nb"},
                                           TerminalCase{"\r\n", "\r\r\n"}));

TEST_F(ConsoleTest, TerminalReadsLeaveRoomForTheLineEnd) {
    os().inputIsTerminal = true;
    feed(std::string(127, ' ') + "\n");
    feed("5 4 7\n");
    feed("\n");
    start();
    EXPECT_EQ(reader().readInt32(), 5);
    EXPECT_EQ(reader().readInt32(), 4);
    EXPECT_EQ(reader().readInt32(), 7);
    reader().skipLine();
    EXPECT_EQ(unread(), "\n");  // the closing line is still to come
    reader().skipLine();        // Enter alone ends the closing wait
    EXPECT_EQ(ioResult(), 0);
    EXPECT_EQ(os().reads.size(), 0U);
    for (const std::uint16_t capacity : os().readCapacities) {
        EXPECT_EQ(capacity, 127);
    }
}

TEST_F(ConsoleTest, FilesAndPipesAreReadByteForByte) {
    feed("1\n2\n");
    start();
    reader().skipLine();
    EXPECT_EQ(unread(), "");  // no 13 anywhere: the whole input is one line
    EXPECT_EQ(os().readCapacities.at(0), 128);
}

}  // namespace
}  // namespace trigroups::fake
