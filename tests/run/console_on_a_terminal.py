#!/usr/bin/env python3
"""The Windows programs on the console that wine makes of a pseudo-terminal: Enter ends a line,
each statement's text reaches the console at its end, Ctrl-C ends the run with 255 in the
closing wait and in the computation, and a malformed number gives its message; real6-calc
names a file in UTF-8 on the console as it was written.

    console_on_a_terminal.py PROGRAM TRIAL_DIVISION_PROGRAM REAL6_CALC EMULATOR...

TRIAL_DIVISION_PROGRAM is the same program counting divisors by plain trial division, which
computes for seconds on 65535 0 7, so that Ctrl-C finds it in the computation.

What the terminal shows is the console's rendering of the programs' bytes (wine adds cursor
controls and turns line ends into its own), so the texts are looked for in order rather than
compared byte for byte; the exit statuses are exact. The terminal's character set, and the
one wine converts arguments by, is UTF-8.
"""
import os
import pty
import re
import select
import signal
import sys
import termios
import time

LIMIT_SECONDS = 30
CONTROLS = re.compile(rb"\x1b\[[0-9;?]*[A-Za-z]|\x1b\][^\x07]*\x07|\r")


class TerminalRun:
    def __init__(self, command):
        self.pid, self.terminal = pty.fork()
        if self.pid == 0:
            os.environ["LC_ALL"] = "C.UTF-8"
            os.execvp(command[0], command)
        self.shown = b""
        self.status = None

    def text(self):
        return CONTROLS.sub(b"", self.shown).decode("utf-8", "replace")

    def _pump(self, seconds):
        ready, _, _ = select.select([self.terminal], [], [], seconds)
        if ready:
            try:
                chunk = os.read(self.terminal, 4096)
            except OSError:
                chunk = b""
            self.shown += chunk
            return bool(chunk)
        return True

    def await_text(self, pattern):
        """Waits until the shown text matches; False when the run ends or time runs out."""
        end = time.monotonic() + LIMIT_SECONDS
        while time.monotonic() < end:
            if re.search(pattern, self.text(), re.S):
                return True
            if not self._pump(0.05):
                return bool(re.search(pattern, self.text(), re.S))
        return False

    def await_console(self):
        """Waits until wine's console has the terminal: it turns line editing off, and a line typed
        before would reach it with the terminal's own line end instead of the key's."""
        end = time.monotonic() + LIMIT_SECONDS
        while time.monotonic() < end:
            if not termios.tcgetattr(self.terminal)[3] & termios.ICANON:
                return True
            self._pump(0.05)
        return False

    def cpu_seconds(self):
        """The CPU time the run's process has used: wine runs the program in the process that
        the emulator's command became."""
        try:
            with open(f"/proc/{self.pid}/stat") as stat:
                fields = stat.read().rsplit(")", 1)[1].split()
        except OSError:
            return 0.0
        # After the command: the state (field 3), then the user and system times (14 and 15).
        return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")

    def await_computing(self, seconds):
        """Waits until the process has used this much more CPU time while running; False when
        the run ends or time runs out."""
        start = self.cpu_seconds()
        end = time.monotonic() + LIMIT_SECONDS
        while time.monotonic() < end:
            if os.waitpid(self.pid, os.WNOHANG)[0]:
                return False
            if self.cpu_seconds() - start >= seconds:
                return True
            self._pump(0.01)
        return False

    def type(self, data):
        os.write(self.terminal, data)

    def finish(self):
        """The exit status, or None when the run does not end in time (it is then killed)."""
        end = time.monotonic() + LIMIT_SECONDS
        while time.monotonic() < end:
            pid, status = os.waitpid(self.pid, os.WNOHANG)
            if pid:
                self.status = os.waitstatus_to_exitcode(status)
                while self._pump(0.05) and len(self.shown) < 1 << 20:
                    pass
                return self.status
            self._pump(0.05)
        os.kill(self.pid, 9)
        os.waitpid(self.pid, 0)
        return None


def enter_ends_the_closing_wait(program, trial_division, calc, emulator):
    run = TerminalRun(emulator + [program])
    run.await_console()
    run.type(b"5 4 7\r")
    shown = run.await_text(r"31\n.*numarul 1 grupa 4")  # both statements before the wait
    running = run.status is None
    run.type(b"\r")
    return shown and running and run.finish() == 0, run


def ctrl_c_in_the_closing_wait(program, trial_division, calc, emulator):
    run = TerminalRun(emulator + [program])
    run.await_console()
    run.type(b"5\r4\r7\r")
    shown = run.await_text(r"31\n.*numarul 1 grupa 4")
    run.type(b"\x03")
    status = run.finish()
    return shown and status == 255 and "Runtime error" not in run.text(), run


def ctrl_c_during_the_computation(program, trial_division, calc, emulator):
    run = TerminalRun(emulator + [trial_division])
    run.await_console()
    run.type(b"65535 0 7\r")
    echoed = run.await_text(r"65535 0 7\n")
    # Once the line is read, the program computes for seconds; a tenth of a second of it is the
    # computation, not the read.
    computing = run.await_computing(0.1)
    run.type(b"\x03")
    status = run.finish()
    after_echo = run.text().split("65535 0 7\n", 1)[-1]
    return echoed and computing and status == 255 and after_echo.strip() == "", run


def malformed_number_gives_the_message(program, trial_division, calc, emulator):
    run = TerminalRun(emulator + [program])
    run.await_console()
    run.type(b"5 x 7\r")
    status = run.finish()
    return status == 106 and "Runtime error 106 at 2421:0015.\n" in run.text(), run


def real6_calc_names_a_file_as_written(program, trial_division, calc, emulator):
    # wine's console shows a character beyond U+FFFF as two U+FFFD: none is used here.
    name = "C:\\no such folder\\缺 é.bin"
    run = TerminalRun(emulator + [calc, "dump", name])
    status = run.finish()
    return status == 2 and f"real6-calc: {name}: No such file or directory" in run.text(), run


def run_case(case, arguments):
    """The case's outcome. Under wine the process of a program that ends dies now and then by
    wine's own SIGKILL instead of exiting with the program's status: such a run shows nothing
    about the program, and the case is run once more."""
    passed, run = case(*arguments)
    if run.status == -signal.SIGKILL:
        print(f"note: {case.__name__} ended by SIGKILL, run again")
        passed, run = case(*arguments)
    return passed, run


def main(arguments):
    if len(arguments) < 4:
        print(__doc__, file=sys.stderr)
        return 2
    failed = 0
    for case in (enter_ends_the_closing_wait, ctrl_c_in_the_closing_wait,
                 ctrl_c_during_the_computation, malformed_number_gives_the_message,
                 real6_calc_names_a_file_as_written):
        passed, run = run_case(case, (arguments[0], arguments[1], arguments[2], arguments[3:]))
        print(f"{'ok' if passed else 'FAILED'}: {case.__name__}, status {run.status}")
        if not passed:
            failed += 1
            print(f"  the terminal showed {run.shown!r}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
