// Runs the real trigroups program on a pseudo-terminal (its standard input, standard output
// and controlling terminal), so tests can type keys and see when its output arrives.
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "tests/run/program_run.h"
#include "tests/run/refused_write.h"

namespace trigroups::runs {

// Whether two terminal settings agree in every flag and control character.
bool sameSettings(const termios& a, const termios& b);

class TerminalRun {
  public:
    // The terminal starts in its usual line mode with echo off and output processing off, so
    // what the master reads are the program's own bytes. A refused write, if given, fails
    // the program's writes of that size.
    explicit TerminalRun(std::optional<RefusedWrite> refusedWrite = std::nullopt,
                         ProgramBuild build = ProgramBuild::shipped,
                         InterruptAtStart interrupt = InterruptAtStart::usual);
    ~TerminalRun();
    TerminalRun(const TerminalRun&) = delete;
    TerminalRun& operator=(const TerminalRun&) = delete;

    pid_t pid() const { return child_; }
    // Bytes as if typed on the keyboard: "\r" is Enter, "\x03" is Ctrl-C.
    void type(std::string_view keys);
    // Waits until at least `count` bytes have arrived in all (or the run limit passes, or the
    // terminal reports an end) and returns everything received so far.
    const std::string& readAtLeast(std::size_t count);
    bool running() const;
    // Typed bytes the program has not read yet.
    int unreadInput() const;
    char state() const { return schedulerState(child_); }
    // The settings given to the terminal before the program started, and the current ones.
    const termios& settingsBefore() const { return before_; }
    termios currentSettings() const;

    // Waits for the end, collects what is left on the terminal and reaps the child.
    RunOutcome finish();

  private:
    // Reads what is available, waiting at most `waitMs` for the first byte; false at an end.
    bool readAvailable(int waitMs);

    int master_ = -1;
    int slave_ = -1;
    pid_t child_ = -1;
    termios before_{};
    std::string received_;
    std::optional<Watchdog> watchdog_;
    bool finished_ = false;
};

}  // namespace trigroups::runs
