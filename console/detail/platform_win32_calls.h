// The calls of the real Windows seam that a test cannot arrange with real handles, in one table:
// failures of ReadFile and WriteFile (a device that is not ready, a medium that refuses the
// transfer, a console read that Ctrl-C aborts), whether a handle is the console and whether the
// process has one, and the wait for a request that may still be on its way, in which a test
// can make the request arrive. Also the console control handler that the seam installs, so that
// a test can call it as the system does, on a thread of its own. The program itself never
// changes the table: it holds the system's own functions.
#pragma once

#include <windows.h>

namespace trigroups::platform {

struct Win32Calls {
    BOOL(WINAPI* readFile)
    (HANDLE file, LPVOID buffer, DWORD capacity, LPDWORD count, LPOVERLAPPED overlapped);
    BOOL(WINAPI* writeFile)
    (HANDLE file, LPCVOID bytes, DWORD count, LPDWORD written, LPOVERLAPPED overlapped);
    BOOL(WINAPI* getConsoleMode)(HANDLE console, LPDWORD mode);
    DWORD(WINAPI* getConsoleProcessList)(LPDWORD processes, DWORD capacity);
    // Only the wait for a late request goes through it.
    DWORD(WINAPI* waitForSingleObject)(HANDLE object, DWORD milliseconds);
};

Win32Calls& win32Calls() noexcept;

// Records Ctrl-C and Ctrl-Break as the user's request and wakes a read that waits for input;
// leaves every other console event to the system.
BOOL WINAPI onConsoleControl(DWORD event) noexcept;

// How long a read that comes to an end of its data waits for a request that may be on its
// way, as startPlatform decided it: with a console, the time the system may take to call the
// handler on a thread of its own; under wine without a console, where a Unix SIGINT reaches
// the handler all the same, a shorter time; 0 where no request can come.
DWORD lateRequestMilliseconds() noexcept;

}  // namespace trigroups::platform
