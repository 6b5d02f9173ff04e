#!/bin/sh
# The emulator of the Windows build: runs a Windows executable under wine. A caller who waits
# for the end of the child's output (ctest, CMake's execute_process) would otherwise wait for
# the wineserver and wine's own background processes too, which inherit the first child's
# streams and outlive it: so when no server runs yet, one is started here with its streams
# closed, ending by itself after 30 seconds without a client, and the prefix is made ready
# with wine's background processes started the same way. A server that already runs (CI starts
# one for its whole test run) is used as it is. The lock beside the prefix keeps runs that
# start together from using a prefix that is still being made. Without wine's preloader, which
# Debian does not ship, a program now and then fails to start, with no output,
# when the address space's random layout takes the fixed range that wine maps for the process
# ("failed to map the shared user data"): so the program runs with that layout fixed.
prefix=${WINEPREFIX:-$HOME/.wine}
(
    flock 9
    if /usr/lib/wine/wineserver -p30 </dev/null >/dev/null 2>&1 9>&-; then
        /usr/lib/wine/wine64 wineboot </dev/null >/dev/null 2>&1 9>&- || true
    fi
) 9>"$prefix.lock"
exec setarch "$(uname -m)" -R /usr/lib/wine/wine64 "$@"
