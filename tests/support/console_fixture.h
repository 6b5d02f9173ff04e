// A fresh console over a fresh fake OS for every test.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "console/detail/console_state.h"
#include "console/termination.h"
#include "tests/support/fake_platform.h"

namespace trigroups::fake {

class ConsoleTest : public ::testing::Test {
  protected:
    void SetUp() override {
        reset();
        consoleState() = ConsoleState{};
    }

    // Opens both streams as start-up does, with the fake's answers set so far.
    static void start() { startUp(); }

    static void feed(std::string bytes) { os().reads.push_back(ReadStep{std::move(bytes)}); }

    static ConsoleReader& reader() { return consoleReader(); }
    static ConsoleWriter& writer() { return consoleWriter(); }

    // What the reader has not consumed: its buffer's rest, then what the OS still holds.
    static std::string unread() {
        const StreamRecord& record = consoleReader().record();
        std::string rest(reinterpret_cast<const char*>(record.buffer.data()) + record.bufferPos,
                         static_cast<std::size_t>(record.bufferEnd - record.bufferPos));
        for (const ReadStep& step : os().reads) {
            rest += step.bytes;
        }
        return rest;
    }
};

}  // namespace trigroups::fake
