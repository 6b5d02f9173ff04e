// writeReal through the console writer: the field rule applied to the decimal text, and the
// writer's inert state after a failure.
#include "real6/write_real.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "real6/real6.h"
#include "tests/support/console_fixture.h"

namespace trigroups::fake {
namespace {

class WriteRealTest : public ConsoleTest {
  protected:
    void SetUp() override {
        ConsoleTest::SetUp();
        os().outputIsDevice = true;
        start();
    }
};

TEST_F(WriteRealTest, PlacesTheTextInItsField) {
    ConsoleWriter& out = writer();
    writeReal(out, real6::exactFromInt32(31), 10, 3);   // "    31.000"
    writeReal(out, real6::exactFromInt32(-7), 12, -1);  // "-7.00000E+00"
    writeReal(out, real6::exactFromInt32(31), -5, 0);   // "31"
    writeReal(out, real6::exactFromInt32(31), 25, -1);  // eight blanks, then " 3.1000000000E+01"
    out.endLine();
    EXPECT_EQ(os().output(), "    31.000-7.00000E+0031         3.1000000000E+01\r\n");
}

TEST_F(WriteRealTest, WritesNothingWhileACodeIsPending) {
    os().writes.push_back(WriteStep{-1, EIO});
    ConsoleWriter& out = writer();
    out.writeText("x", 0);
    out.endWrite();  // fails: the code stays pending
    writeReal(out, real6::exactFromInt32(31), 1, 0);
    out.endLine();
    EXPECT_EQ(ioResult(), EIO);
    ASSERT_EQ(os().written.size(), 1U);
    EXPECT_EQ(os().written[0].given, "x");
}

}  // namespace
}  // namespace trigroups::fake
