// The ways a run ends, each run in a forked child over the fake OS: exit statuses, the
// message after the buffered output, the normal end's last hand-over, the interrupt request
// and the stack check.
#include "console/termination.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>

#include "console/detail/termination_steps.h"
#include "console/platform.h"
#include "tests/support/child_run.h"
#include "tests/support/console_fixture.h"

namespace trigroups::fake {
namespace {

// Where the scenarios' statements are checked, as the program names its own call sites.
constexpr ErrorLocation kStatementCheck{0x5A5A, 0x0001};

std::string messageText(std::uint16_t code, ErrorLocation where) {
    const RunErrorMessage message = formatRunErrorMessage(code, where);
    return std::string(reinterpret_cast<const char*>(message.data()), message.size());
}

// Code and address have fixed widths, so the length does not depend on the values: 14 characters
// of opening text, 3 digits, 4 for the word between, 9 for the address, the full stop and 2
// line-end bytes make 33.
TEST(RunErrorMessageTest, ThirtyThreeBytesThreeDigitsUpperCaseHex) {
    EXPECT_EQ(messageText(106, {0x00AB, 0x0C0D}), "Runtime error 106 at 00AB:0C0D.\r\n");
    EXPECT_EQ(messageText(5, {0xFFFF, 0}), "Runtime error 005 at FFFF:0000.\r\n");
    // Only the low 8 bits reach the digits: 0x1FF is 511 and 511 - 256 = 255; the 284 on the next
    // line shows as 28, padded to 028.
    EXPECT_EQ(messageText(0x1FF, {0x1234, 0xBEEF}), "Runtime error 255 at 1234:BEEF.\r\n");
    EXPECT_EQ(messageText(256 + 28, {0, 1}), "Runtime error 028 at 0000:0001.\r\n");
    EXPECT_EQ(messageText(0, {0, 0}).size(), 33U);
}

// The limit itself stops: 576 free less 64 of locals leaves 512 and is refused, while 577 leaves
// 513 and passes.
TEST(StackCheckTest, StopsWhenFreeMinusLocalsIs512OrLess) {
    EXPECT_FALSE(stackExhausted(1U << 20U, 64));
    EXPECT_FALSE(stackExhausted(577, 64));
    EXPECT_TRUE(stackExhausted(576, 64));
    EXPECT_TRUE(stackExhausted(512, 0));
    EXPECT_FALSE(stackExhausted(513, 0));
    // In unsigned arithmetic 100 - 200 would wrap to a huge remainder and pass, so locals larger
    // than the free stack need a case of their own.
    EXPECT_TRUE(stackExhausted(100, 200));  // the locals alone do not fit
    EXPECT_TRUE(stackExhausted(0, 0));
}

class TerminationTest : public ConsoleTest {
  protected:
    // Static, so that the capture-less lambdas run in the child can call it. Its 17 bytes do not
    // fill the 128-byte buffer, so on a file nothing reaches the OS before the close.
    static void runStatement() {
        writer().writeText("numarul 1 grupa 4", 0);
        writer().endWrite();
    }
};

// The child has its own copy of the fake OS, so the parent checks only what comes back in the
// outcome. Output is a file here, and the one write is the hand-over at the close.
TEST_F(TerminationTest, NormalEndHandsOverTheTextAndExitsZeroWithoutMessage) {
    const ChildOutcome outcome = runInChild([] {
        start();
        runStatement();
        checkIo(kStatementCheck);
        checkIo(kStatementCheck);
        halt(0);
    });
    ASSERT_TRUE(outcome.exited);
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.output(), "numarul 1 grupa 4");
    EXPECT_EQ(outcome.written.size(), 1U);
    EXPECT_EQ(outcome.holdCalls, 1);
    EXPECT_EQ(outcome.stopCalls, 1);
}

// The run's code and what the message shows: the low 8 bits in both.
struct ExitCase {
    std::uint16_t code;
    int status;
    const char* number;
};

class ExitCodeTest : public TerminationTest, public ::testing::WithParamInterface<ExitCase> {};

// The text is still buffered when the error strikes. Two writes in this order show that
// termination hands the text over first and sends the message on its own afterwards.
TEST_P(ExitCodeTest, RunErrorWritesTheMessageAfterTheBufferedText) {
    const ExitCase c = GetParam();
    const ChildOutcome outcome = runInChild([c] {
        start();
        runStatement();
        runError(c.code, ErrorLocation{0x0A0B, 0x00FF});
    });
    ASSERT_TRUE(outcome.exited);
    EXPECT_EQ(outcome.status, c.status);
    EXPECT_EQ(outcome.output(),
              std::string("numarul 1 grupa 4Runtime error ") + c.number + " at 0A0B:00FF.\r\n");
    ASSERT_EQ(outcome.written.size(), 2U);
    EXPECT_EQ(outcome.written[1].given.size(), 33U);  // one write of the whole message
}

// The last two cases pass codes above 255: 0x1CA - 0x100 = 0xCA, which is 202, and 300 - 256 = 44.
// Status and digits must agree after the cut.
INSTANTIATE_TEST_SUITE_P(Codes, ExitCodeTest,
                         ::testing::Values(ExitCase{106, 106, "106"}, ExitCase{5, 5, "005"},
                                           ExitCase{200, 200, "200"}, ExitCase{28, 28, "028"},
                                           ExitCase{0x1CA, 0xCA, "202"}, ExitCase{300, 44, "044"}));

// The second read meets the x and leaves 106. The third read and the line skip do not replace it,
// and nothing ends the run before checkIo, so the message carries the location of the check.
TEST_F(TerminationTest, CheckIoStopsWithThePendingCodeAtTheLocationItIsGiven) {
    feed("5 x 7\r\n");
    const auto scenario = [] {
        start();
        reader().readInt32();
        reader().readInt32();
        reader().readInt32();
        reader().skipLine();
        checkIo(ErrorLocation{0x2421, 0x0015});
    };
    const ChildOutcome first = runInChild(scenario);
    feed("5 x 7\r\n");
    const ChildOutcome second = runInChild(scenario);
    ASSERT_TRUE(first.exited);
    EXPECT_EQ(first.status, 106);
    EXPECT_EQ(first.output(), "Runtime error 106 at 2421:0015.\r\n");
    EXPECT_EQ(second.output(), first.output());
}

TEST_F(TerminationTest, CheckIoWithNoCodeReturnsAndChangesNothing) {
    start();
    for (int i = 0; i < 3; ++i) {
        checkIo(kStatementCheck);
    }
    EXPECT_EQ(ioResult(), 0);
    EXPECT_TRUE(os().written.empty());
}

TEST_F(TerminationTest, MessageFollowsTheTextOnAFileToo) {
    feed("x");
    const ChildOutcome outcome = runInChild([] {
        start();
        writer().writeInt32(31, 1);
        writer().endLine();
        writer().endWrite();
        writer().writeText("numarul 0", 0);
        reader().readInt32();
        checkIo(kStatementCheck);
    });
    ASSERT_TRUE(outcome.exited);
    EXPECT_EQ(outcome.status, 106);
    ASSERT_EQ(outcome.written.size(), 2U);
    EXPECT_EQ(outcome.written[0].given, "31\r\nnumarul 0");
    EXPECT_EQ(outcome.written[1].given.substr(0, 18), "Runtime error 106 ");
}

// A failed last hand-over at a normal end is the run's status, with no message; after a
// run-time error the error's number stays the status.
struct HandOverCase {
    const char* name;
    // Scripts the first OS write, which for this short text on a file is the last hand-over: the
    // number of bytes taken, or -1 with an errno.
    WriteStep step;
    bool haltedByError;
    int status;
};

class HandOverTest : public TerminationTest, public ::testing::WithParamInterface<HandOverCase> {};

TEST_P(HandOverTest, StatusOfTheRun) {
    const HandOverCase c = GetParam();
    os().writes.push_back(c.step);
    const ChildOutcome outcome = runInChild([c] {
        start();
        runStatement();  // a file: the text waits for the close
        checkIo(kStatementCheck);
        if (c.haltedByError) {
            runError(200, ErrorLocation{1, 2});
        }
        halt(0);
    });
    ASSERT_TRUE(outcome.exited);
    EXPECT_EQ(outcome.status, c.status);
    const bool messageWritten = outcome.written.size() == 2;
    EXPECT_EQ(messageWritten, c.haltedByError);
}

// ShortWrite takes 3 of the 17 bytes, which on a file becomes error 101. The last two cases repeat
// failures after error 200 and still expect 200: a failed hand-over must not overwrite a code
// already set.
INSTANTIATE_TEST_SUITE_P(
    LastHandOver, HandOverTest,
    ::testing::Values(HandOverCase{"FullDisk", WriteStep{-1, ENOSPC}, false, ENOSPC},
                      HandOverCase{"BrokenPipe", WriteStep{-1, EPIPE}, false, EPIPE},
                      HandOverCase{"ShortWrite", WriteStep{3}, false, 101},
                      HandOverCase{"Success", WriteStep{}, false, 0},
                      HandOverCase{"ErrorKeepsItsCode", WriteStep{-1, ENOSPC}, true, 200},
                      HandOverCase{"ShortWriteKeepsErrorCode", WriteStep{3}, true, 200}),
    [](const ::testing::TestParamInfo<HandOverCase>& param) {
        return std::string(param.param.name);
    });

TEST_F(TerminationTest, InterruptDuringTheClosingWaitEndsWith255KeepingTheOutput) {
    os().outputIsDevice = true;
    feed("5 4 7\r\n");
    // The read after the fed line fails with EINTR and raises the request, the third field. The
    // first skipLine uses up the fed line, so the second one has to ask the OS and meets this
    // step.
    os().reads.push_back(ReadStep{"", EINTR, true});
    const ChildOutcome outcome = runInChild([] {
        start();
        reader().readInt32();
        reader().readInt32();
        reader().readInt32();
        reader().skipLine();
        checkIo(kStatementCheck);
        writer().writeText("numarul 1 grupa 4", 0);
        writer().endWrite();
        checkIo(kStatementCheck);
        reader().skipLine();  // the user presses Ctrl-C here
        checkIo(kStatementCheck);
        halt(0);
    });
    ASSERT_TRUE(outcome.exited);
    EXPECT_EQ(outcome.status, 255);
    EXPECT_EQ(outcome.output(), "numarul 1 grupa 4");  // no message
}

TEST_F(TerminationTest, InterruptDuringAWriteEndsAfterTheHandOverWithTheRestWritten) {
    // An errno of 0 beside the -1 means no failure: the write takes all its bytes, and only the
    // request arrives with it.
    os().writes.push_back(WriteStep{-1, 0, true});
    const ChildOutcome outcome = runInChild([] {
        start();
        // The buffer fills at byte 128 and is handed over in the middle of the text; the request
        // then ends the run before the last 2 bytes are placed, so halt(0) does not set the
        // status.
        writer().writeText(std::string(130, 'a'), 0);  // the interrupt comes in the first write
        halt(0);
    });
    ASSERT_TRUE(outcome.exited);
    EXPECT_EQ(outcome.status, 255);
    EXPECT_EQ(outcome.output(), std::string(128, 'a'));  // the rest of the text was not placed
}

// A hand-over that the request cuts short keeps what the OS did not take, and halt(255)'s
// close hands it over; a real failure still gives the bytes up.
struct CutShortCase {
    const char* name;
    bool device;
    WriteStep step;
    std::string output;
    std::size_t writes;
};

// GoogleTest finds this by argument-dependent lookup in the type's namespace; without it a failure
// would show the struct as raw bytes.
void PrintTo(const CutShortCase& c, std::ostream* out) {
    *out << c.name;
}

class CutShortHandOverTest : public TerminationTest,
                             public ::testing::WithParamInterface<CutShortCase> {};

TEST_P(CutShortHandOverTest, EndsWith255AndNoMessage) {
    const CutShortCase c = GetParam();
    os().outputIsDevice = c.device;
    os().writes.push_back(c.step);
    const ChildOutcome outcome = runInChild([] {
        start();
        // 126 + 2 bytes fill the buffer, so the scripted step meets a hand-over inside writeText,
        // and the request ends the run before x and y are placed.
        writer().writeText(std::string(126, 'a') + "bc" + "xy", 0);  // full at the c
        halt(0);
    });
    ASSERT_TRUE(outcome.exited);
    EXPECT_EQ(outcome.status, 255);
    EXPECT_EQ(outcome.output(), c.output);
    EXPECT_EQ(outcome.written.size(), c.writes);
}

// A first write that takes 100 of 128 bytes leaves 28 for the close, one that takes 127 leaves 1,
// and EINTR leaves all 128; each case then shows two writes and the full text. EIO and ENOSPC
// empty the buffer, so the close has nothing to send, yet the status stays 255.
INSTANTIATE_TEST_SUITE_P(
    FirstHandOver, CutShortHandOverTest,
    ::testing::Values(CutShortCase{"DeviceInterrupted", true, WriteStep{-1, EINTR, true},
                                   std::string(126, 'a') + "bc", 2},
                      CutShortCase{"FileInterrupted", false, WriteStep{-1, EINTR, true},
                                   std::string(126, 'a') + "bc", 2},
                      CutShortCase{"DevicePartlyWritten", true, WriteStep{100, 0, true},
                                   std::string(126, 'a') + "bc", 2},
                      CutShortCase{"FilePartlyWritten", false, WriteStep{127, 0, true},
                                   std::string(126, 'a') + "bc", 2},
                      CutShortCase{"DeviceFailed", true, WriteStep{-1, EIO, true}, "", 1},
                      CutShortCase{"FileFailed", false, WriteStep{-1, ENOSPC, true}, "", 1}),
    [](const ::testing::TestParamInfo<CutShortCase>& param) {
        return std::string(param.param.name);
    });

// Both writes of the termination raise the request while it is running. Status 207, two writes and
// one stop call show that the request neither restarts the termination nor changes its code to
// 255.
TEST_F(TerminationTest, InterruptDuringTheTerminationChangesNothing) {
    os().writes.push_back(WriteStep{-1, 0, true});  // the final hand-over
    os().writes.push_back(WriteStep{-1, 0, true});  // the message
    const ChildOutcome outcome = runInChild([] {
        start();
        runStatement();
        runError(207, ErrorLocation{0, 9});
    });
    ASSERT_TRUE(outcome.exited);
    EXPECT_EQ(outcome.status, 207);
    EXPECT_EQ(outcome.written.size(), 2U);
    EXPECT_EQ(outcome.holdCalls, 1);
    EXPECT_EQ(outcome.stopCalls, 1);
}

TEST_F(TerminationTest, PollInterruptActsOnlyOnAPendingRequest) {
    const ChildOutcome quiet = runInChild([] {
        start();
        for (int i = 0; i < 1000; ++i) {
            pollInterrupt();
        }
        halt(0);
    });
    EXPECT_EQ(quiet.status, 0);

    const ChildOutcome interrupted = runInChild([] {
        start();
        runStatement();
        platform::interruptRequested = 1;
        pollInterrupt();
        halt(0);
    });
    ASSERT_TRUE(interrupted.exited);
    EXPECT_EQ(interrupted.status, 255);
    EXPECT_EQ(interrupted.output(), "numarul 1 grupa 4");
}

// terminateRun returns the status instead of exiting, so this runs in the test process. The second
// call asks for 0 and still gets 106, with no new stop call and no third write.
TEST_F(TerminationTest, TerminationRunsOnce) {
    start();
    runStatement();
    EXPECT_EQ(terminateRun(106, ErrorLocation{1, 1}), 106);
    EXPECT_EQ(terminateRun(0, std::nullopt), 106);
    EXPECT_EQ(os().stopCalls, 1);
    EXPECT_EQ(os().written.size(), 2U);
}

TEST_F(TerminationTest, StackCheckStopsWith202OnlyWhenTheStackIsShort) {
    os().freeStack = 1U << 20U;
    const ChildOutcome enough = runInChild([] {
        start();
        checkStack(64, ErrorLocation{0x0C0D, 0x00EE});
        halt(0);
    });
    EXPECT_EQ(enough.status, 0);

    // 64 free less 64 of locals leaves 0, below the 512 limit. The change is made in the parent,
    // so only the child forked after it sees it.
    os().freeStack = 64;
    const ChildOutcome shortStack = runInChild([] {
        start();
        checkStack(64, ErrorLocation{0x0C0D, 0x00EE});
        halt(0);
    });
    ASSERT_TRUE(shortStack.exited);
    EXPECT_EQ(shortStack.status, 202);
    EXPECT_EQ(shortStack.output(), "Runtime error 202 at 0C0D:00EE.\r\n");
}

TEST_F(TerminationTest, StartUpInstallsThenOpensBothStreams) {
    start();
    EXPECT_EQ(os().startCalls, 1);
    EXPECT_EQ(reader().record().mode, StreamMode::input);
    EXPECT_EQ(writer().record().mode, StreamMode::output);
    EXPECT_EQ(reader().record().handle, 0);
    EXPECT_EQ(writer().record().handle, 1);
    EXPECT_EQ(ioResult(), 0);
}

}  // namespace
}  // namespace trigroups::fake
