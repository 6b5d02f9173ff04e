// Whole runs with the largest inputs: the first answer's 65535 passes and the range error after
// them, and the largest position of the locator's wrapped range, which its closed form finds at
// once.
#include <gtest/gtest.h>

#include <string>

#include "tests/run/program_run.h"
#include "tests/run/run_expectations.h"

namespace trigroups::runs {
namespace {

RunOutcome runWithInput(const std::string& input, OutputKind output = OutputKind::pipe) {
    RunRequest request;
    request.input = input;
    request.outputKind = output;
    return runToEnd(request);
}

// The Real6 sum is 46912496130944; eleven significant digits are written.
TEST(LargestInput, LargestValidNWithEveryNumberQualifying) {
    EXPECT_TRUE(
        endedWith(runWithInput("65535 0 7\r\n\r\n"), "46912496131000\r\nnumarul 1 grupa 4", 0));
}

TEST(LargestInput, InitialOneIsLostInTheRounding) {
    EXPECT_TRUE(endedWith(runWithInput("65535 1 2147450880\r\n\r\n", OutputKind::file),
                          "46912496131000\r\nnumarul 65535 grupa 65535", 0));
}

// Past 65535 the triangular number wraps negative and its square root stops the run: only
// the message is written, from the same call whatever n is, with the pair that the table of
// error locations gives that square root, C596:004A.
TEST(LargestInput, TriangularNumberOutOfRangeStopsWith207) {
    const RunOutcome justPast = runWithInput("65536 1 1\r\n\r\n");
    const RunOutcome largest = runWithInput("2147483647 0 0\r\n\r\n", OutputKind::file);
    ASSERT_TRUE(endedWith(justPast, "", 207));
    ASSERT_TRUE(endedWith(largest, "", 207));
    EXPECT_EQ(justPast.output, "Runtime error 207 at C596:004A.\r\n");
    EXPECT_EQ(errorLocation(largest), "C596:004A");
}

// The same stop where its message cannot be written: the status is 207, not a signal's.
TEST(LargestInput, RangeStopUnderOutputFaultsEndsWith207) {
    RunRequest readerGone;
    readerGone.input = "65536 1 1\r\n\r\n";
    readerGone.outputKind = OutputKind::pipeWithoutReader;
    RunRequest noRoom = readerGone;
    noRoom.outputKind = OutputKind::file;
    noRoom.fileSizeLimit = 0;
    for (const RunRequest& request : {readerGone, noRoom}) {
        const RunOutcome outcome = runToEnd(request);
        ASSERT_TRUE(outcome.exited) << outcome;
        EXPECT_EQ(outcome.exitStatus, 207) << outcome;
        EXPECT_EQ(outcome.output, "") << outcome;
    }
}

// The wrapped running sum meets p itself after 3461111898 passes.
TEST(LargestInput, LargestPositionInTheWrappedRange) {
    EXPECT_TRUE(endedWith(runWithInput("0 0 2147483647\r\n\r\n"),
                          "0\r\nnumarul -833855398 grupa -833855398", 0));
}

}  // namespace
}  // namespace trigroups::runs
