#!/usr/bin/env python3
"""The Windows program under wine with Unix streams, as a Linux caller gives them: a pipe whose
reader has gone refuses the output with 233 (ERROR_PIPE_NOT_CONNECTED, wine's code for it), and
a SIGINT that ends the input's writer and the program together ends the program with 255 and
nothing written, as on Linux, however the two arrive.

    unix_streams_under_wine.py PROGRAM EMULATOR...
"""
import os
import signal
import subprocess
import sys
import time

LIMIT_SECONDS = 30
RUNS_INTERRUPTED = 3


def output_to_a_pipe_whose_reader_has_gone(command):
    reader, writer = os.pipe()
    os.close(reader)
    run = subprocess.run(command, input=b"5 4 7\r\n\r\n", stdout=writer,
                         stderr=subprocess.PIPE, timeout=LIMIT_SECONDS, check=False)
    os.close(writer)
    return run.returncode == 233 and run.stderr == b"", f"status {run.returncode}"


def interrupt_with_the_inputs_writer(command):
    writer = subprocess.Popen(["sleep", str(LIMIT_SECONDS)], stdout=subprocess.PIPE)
    program = subprocess.Popen(command, stdin=writer.stdout, stdout=subprocess.PIPE,
                               stderr=subprocess.PIPE)
    writer.stdout.close()
    time.sleep(1.5)  # wine has started the program, which waits for its first line
    writer.send_signal(signal.SIGINT)
    program.send_signal(signal.SIGINT)
    output, errors = program.communicate(timeout=LIMIT_SECONDS)
    writer.wait()
    passed = program.returncode == 255 and output == b"" and errors == b""
    return passed, f"status {program.returncode}, wrote {output!r}"


def run_case(case, command):
    """The case's outcome. Under wine the process of a program that ends dies now and then by
    wine's own SIGKILL instead of exiting with the program's status: such a run shows nothing
    about the program, and the case is run once more."""
    passed, summary = case(command)
    if summary.startswith(f"status {-signal.SIGKILL}"):
        print(f"note: {case.__name__} ended by SIGKILL, run again")
        passed, summary = case(command)
    return passed, summary


def main(arguments):
    if len(arguments) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    command = arguments[1:] + [arguments[0]]
    cases = [output_to_a_pipe_whose_reader_has_gone]
    cases += [interrupt_with_the_inputs_writer] * RUNS_INTERRUPTED
    failed = 0
    for case in cases:
        passed, summary = run_case(case, command)
        print(f"{'ok' if passed else 'FAILED'}: {case.__name__}, {summary}")
        failed += 0 if passed else 1
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
