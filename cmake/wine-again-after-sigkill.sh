#!/bin/sh
# The emulator of the Windows Ctrl-C tests: wine-emulator.sh, run once more when the run ended by
# SIGKILL. wine itself now and then ends a process by SIGKILL as it exits, whatever the program
# did; such a run shows nothing about the test, whose cases each start afresh.
here=$(dirname "$0")
/bin/sh "$here/wine-emulator.sh" "$@"
status=$?
if [ "$status" -eq 137 ]; then # 128 + SIGKILL's 9
    echo "note: the run ended by SIGKILL, wine's own: it is made once more" >&2
    exec /bin/sh "$here/wine-emulator.sh" "$@"
fi
exit "$status"
