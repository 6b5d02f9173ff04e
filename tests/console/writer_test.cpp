// The writer over a scripted OS: the field rule, and exactly when and in what pieces bytes
// reach the OS on a character device and on a file.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "console/detail/int32_text.h"
#include "console/field_rule.h"
#include "tests/support/console_fixture.h"

namespace trigroups::fake {
namespace {

struct WriterCase {
    const char* name;
    // On a device endWrite hands the text over at once; on a file only a full buffer or the close
    // does.
    bool device;
    std::function<void(ConsoleWriter&)> operations;
    std::vector<std::size_t> writesBeforeClose;  // the size of each OS write
    // Counts from the start again, so it repeats the writes made before the close: {128} becomes
    // {128, 72}.
    std::vector<std::size_t> writesAfterClose;
    std::string output;  // everything standard output received, close included
};

class WriterTableTest : public ConsoleTest, public ::testing::WithParamInterface<WriterCase> {};

TEST_P(WriterTableTest, OutputAndOsWrites) {
    const WriterCase& c = GetParam();
    // Must come before start(), because the writer asks about the device once, at the open.
    os().outputIsDevice = c.device;
    start();
    c.operations(writer());
    EXPECT_EQ(os().writeSizes(), c.writesBeforeClose);
    EXPECT_EQ(ioResult(), 0);
    writer().close();
    EXPECT_EQ(os().writeSizes(), c.writesAfterClose);
    EXPECT_EQ(os().output(), c.output);
    EXPECT_EQ(ioResult(), 0);
}

// One text is longer than the 128-byte buffer, 200 = 128 + 72; the other fills it exactly.
const std::string k200Bytes(200, 'x');
const std::string k128Bytes(128, 'y');

// The four fields, 8 + 1 + 7 + 1 = 17 bytes, gather in the buffer, so a device sees one write at
// endWrite and not four.
void groupLine(ConsoleWriter& w) {
    w.writeText("numarul ", 0);
    w.writeInt32(3, 0);
    w.writeText(" grupa ", 0);
    w.writeInt32(4, 0);
    w.endWrite();
}

INSTANTIATE_TEST_SUITE_P(
    Fields, WriterTableTest,
    ::testing::Values(
        WriterCase{"TextPaddedLeft",
                   true,
                   [](ConsoleWriter& w) {
                       w.writeText("ab", 5);
                       w.endWrite();
                   },
                   {5},
                   {5},
                   "   ab"},
        WriterCase{"NarrowWidthNeverCuts",
                   true,
                   [](ConsoleWriter& w) {
                       w.writeText("abcdef", 3);
                       w.endWrite();
                   },
                   {6},
                   {6},
                   "abcdef"},
        WriterCase{"EmptyTextIsAllPadding",
                   true,
                   [](ConsoleWriter& w) {
                       w.writeText("", 4);
                       w.endWrite();
                   },
                   {4},
                   {4},
                   "    "},
        WriterCase{"NegativeWidthActsAsZero",
                   true,
                   [](ConsoleWriter& w) {
                       w.writeText("z", -3);
                       w.endWrite();
                   },
                   {1},
                   {1},
                   "z"},
        WriterCase{"Int32Extremes",
                   true,
                   [](ConsoleWriter& w) {
                       // 11 + 1 + 10 + 6 + 3 + 2 bytes make the single write of 33. INT32_MIN has
                       // no positive 32-bit counterpart, and -32768 is the least 16-bit width,
                       // which must act as 0 too.
                       w.writeInt32(INT32_MIN, 0);
                       w.writeInt32(0, 0);
                       w.writeInt32(INT32_MAX, 0);
                       w.writeInt32(42, 6);
                       w.writeInt32(-7, 3);
                       w.writeInt32(-7, -32768);
                       w.endWrite();
                   },
                   {33},
                   {33},
                   "-214748364802147483647    42 -7-7"},
        WriterCase{"GroupLineOnDeviceAtEndWrite", true, groupLine, {17}, {17}, "numarul 3 grupa 4"},
        WriterCase{"GroupLineOnFileAtClose", false, groupLine, {}, {17}, "numarul 3 grupa 4"},
        WriterCase{"FullBufferInTheMiddleOfAText",
                   true,
                   [](ConsoleWriter& w) {
                       // The buffer goes out as soon as byte 128 is placed, in the middle of the
                       // text; endWrite then sends the other 72.
                       w.writeText(k200Bytes, 0);
                       w.endWrite();
                   },
                   {128, 72},
                   {128, 72},
                   k200Bytes},
        WriterCase{"FullBufferOnFileToo",
                   false,
                   [](ConsoleWriter& w) {
                       // A full buffer cannot wait for the close on a file either, but the 72
                       // bytes left after it do.
                       w.writeText(k200Bytes, 0);
                       w.endWrite();
                   },
                   {128},
                   {128, 72},
                   k200Bytes},
        WriterCase{"WidePaddingFillsTwoBuffers",
                   true,
                   [](ConsoleWriter& w) {
                       // 299 blanks and the q are 300 bytes, 2 * 128 + 44: padding goes through
                       // the buffer like text and may fill it more than once.
                       w.writeText("q", 300);
                       w.endWrite();
                   },
                   {128, 128, 44},
                   {128, 128, 44},
                   std::string(299, ' ') + "q"},
        WriterCase{"FullBufferThenLineEnd",
                   true,
                   [](ConsoleWriter& w) {
                       // The text leaves an empty buffer behind, so the line end goes out as a
                       // write of its own. No endWrite is called: on a device endLine hands over
                       // by itself.
                       w.writeText(k128Bytes, 0);
                       w.endLine();
                   },
                   {128, 2},
                   {128, 2},
                   k128Bytes + "\r\n"},
        WriterCase{"LineEndOnFileWaitsForClose",
                   false,
                   [](ConsoleWriter& w) {
                       w.writeInt32(31, 1);
                       w.endLine();
                       w.endWrite();
                   },
                   {},
                   {4},
                   "31\r\n"},
        WriterCase{"EmptyStatementWritesNothing",
                   true,
                   [](ConsoleWriter& w) { w.endWrite(); },
                   {},
                   {},
                   ""}),
    [](const ::testing::TestParamInfo<WriterCase>& param) {
        return std::string(param.param.name);
    });

// The bytes count only up to the given length. 9 and 10 sit on either side of the second digit,
// and INT32_MIN is the value whose sign cannot simply be flipped in 32 bits.
TEST(FormatInt32Test, ShortestDecimalText) {
    const std::vector<std::pair<std::int32_t, std::string>> cases{{0, "0"},
                                                                  {9, "9"},
                                                                  {10, "10"},
                                                                  {-1, "-1"},
                                                                  {INT32_MAX, "2147483647"},
                                                                  {INT32_MIN, "-2147483648"}};
    for (const auto& [value, text] : cases) {
        const Int32Text formatted = formatInt32(value);
        EXPECT_EQ(
            std::string(reinterpret_cast<const char*>(formatted.bytes.data()), formatted.length),
            text);
    }
}

// The rule the writer and real6-calc share, at the ends of both ranges.
TEST(FieldPaddingTest, BlanksUpToTheWidthAndNoneBelowIt) {
    struct Case {
        std::uint16_t length;
        std::int16_t width;
        std::uint16_t padding;
    };
    // Negative widths give no padding, down to the least one. 65535 against 32767 is the case that
    // breaks a 16-bit subtraction: 32767 - 65535 wraps to 32768 blanks where none are due.
    const std::vector<Case> cases{{2, 5, 3},
                                  {4, 5, 1},
                                  {5, 5, 0},
                                  {6, 3, 0},
                                  {0, 0, 0},
                                  {0, -1, 0},
                                  {0, INT16_MIN, 0},
                                  {0, INT16_MAX, INT16_MAX},
                                  {UINT16_MAX, INT16_MAX, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(fieldPadding(c.length, c.width), c.padding)
            << "length " << c.length << " width " << c.width;
    }
}

// After the failure the pending code makes text, padding, bytes, line end and flush do nothing,
// and the close finds an empty buffer. ioResult() gives the same answer twice: reading it does not
// clear the code.
TEST_F(ConsoleTest, FailedDeviceWriteLosesTheBytesAndMakesTheWriterInert) {
    os().outputIsDevice = true;
    os().writes.push_back(WriteStep{-1, ENOSPC});
    start();
    writer().writeText("lost", 0);
    writer().endWrite();
    EXPECT_EQ(ioResult(), ENOSPC);
    writer().writeText("more", 0);
    writer().writePadding(3);
    EXPECT_FALSE(writer().writeBytes(reinterpret_cast<const std::uint8_t*>("x"), 1));
    writer().endLine();
    writer().endWrite();
    writer().close();
    EXPECT_EQ(os().writeSizes(), std::vector<std::size_t>{4});  // the failed one only
    EXPECT_EQ(os().output(), "");
    EXPECT_EQ(ioResult(), ENOSPC);
}

// 2 of 4 bytes are taken. The rest is neither sent again nor reported, unlike on a file, and the
// buffer position of 0 shows that it is gone.
TEST_F(ConsoleTest, ShortWriteIsNoFailureOnADevice) {
    os().outputIsDevice = true;
    os().writes.push_back(WriteStep{2});
    start();
    writer().writeText("abcd", 0);
    writer().endWrite();
    EXPECT_EQ(ioResult(), 0);
    EXPECT_EQ(writer().record().bufferPos, 0);  // the rest is given up
}

// The write takes 10 of 17 bytes. On a file the text waits in the buffer, so the error comes from
// the close and not from endWrite.
TEST_F(ConsoleTest, ShortWriteToAFileIs101AtClose) {
    os().writes.push_back(WriteStep{10});
    start();
    writer().writeText("numarul 1 grupa 4", 0);
    writer().endWrite();
    writer().close();
    EXPECT_EQ(ioResult(), kErrorShortWrite);
    EXPECT_EQ(os().output(), "numarul 1 ");
}

TEST_F(ConsoleTest, AnOperationPlacesAllItsBytesEvenWhenATransferInItFails) {
    os().writes.push_back(WriteStep{-1, EPIPE});
    start();
    // 300 = 128 + 128 + 44. A code that arises inside an operation does not stop it, so the failed
    // first 128 bytes are lost, the next 128 go out and 44 stay buffered; 128 + 44 = 172 arrive in
    // the end.
    writer().writeText(std::string(300, 'a'), 0);  // first transfer fails, second succeeds
    EXPECT_EQ(ioResult(), EPIPE);
    EXPECT_EQ(writer().record().bufferPos, 44);
    writer().close();  // hands over the rest despite the pending code
    EXPECT_EQ(os().writeSizes(), (std::vector<std::size_t>{128, 128, 44}));
    EXPECT_EQ(os().output(), std::string(172, 'a'));
    EXPECT_EQ(ioResult(), EPIPE);
}

TEST_F(ConsoleTest, SecondFailureInOneOperationReplacesTheFirst) {
    os().writes.push_back(WriteStep{-1, EPIPE});
    os().writes.push_back(WriteStep{-1, EFBIG});
    start();
    // 256 blanks fill the buffer twice, so both scripted failures happen within one call.
    writer().writePadding(256);
    EXPECT_EQ(ioResult(), EFBIG);
}

TEST_F(ConsoleTest, PendingCodeBlocksTextButCloseStillHandsOverTheBufferedText) {
    start();
    writer().writeText("kept", 0);
    // Set by hand, as a failed read would leave it: reader and writer share this one code.
    consoleState().ioResult = 106;
    writer().writeText("dropped", 0);
    writer().writeInt32(5, 3);
    writer().endLine();
    // The close goes ahead despite the pending code, or text written before the error would be
    // lost; it leaves the code at 106.
    writer().close();
    EXPECT_EQ(os().output(), "kept");
    EXPECT_EQ(ioResult(), 106);
}

TEST_F(ConsoleTest, PendingCodeStopsTheLineEndAndTheFlushOnADevice) {
    os().outputIsDevice = true;
    start();
    writer().writeText("ab", 0);
    consoleState().ioResult = 5;
    writer().endLine();
    writer().endWrite();
    EXPECT_TRUE(os().written.empty());
    writer().close();
    EXPECT_EQ(os().output(), "ab");  // no line end was added
}

TEST_F(ConsoleTest, DeviceQuestionIsAskedOnceAtOpen) {
    os().outputIsDevice = true;
    start();
    os().outputIsDevice = false;  // whatever happens to standard output later
    writer().writeText("x", 0);
    writer().endWrite();
    EXPECT_EQ(os().deviceQuestions, 1);
    EXPECT_EQ(os().writeSizes(), std::vector<std::size_t>{1});
}

TEST_F(ConsoleTest, ClosedWriterReports105AndClosingTwice103) {
    start();
    writer().close();
    EXPECT_EQ(ioResult(), 0);
    EXPECT_FALSE(writer().writeBytes(reinterpret_cast<const std::uint8_t*>("x"), 1));
    EXPECT_EQ(ioResult(), kErrorNotOpenForOutput);
    // Cleared by hand before each further step: the code stays until it is reset, and an old one
    // would hide what the next call reports.
    consoleState().ioResult = 0;
    writer().writePadding(1);
    EXPECT_EQ(ioResult(), kErrorNotOpenForOutput);
    consoleState().ioResult = 0;
    writer().close();
    EXPECT_EQ(ioResult(), kErrorStreamNotOpen);
    EXPECT_TRUE(os().written.empty());
}

// No endWrite follows the prompt, so even on a device it stays in the buffer while the reads go
// on.
TEST_F(ConsoleTest, ReadingNeverWritesOutTheWriter) {
    os().outputIsDevice = true;
    feed("1 2\r\n");
    start();
    writer().writeText("prompt", 0);
    reader().readInt32();
    reader().skipLine();
    EXPECT_TRUE(os().written.empty());
}

}  // namespace
}  // namespace trigroups::fake
