// The calls of the real Windows seam that can fail in ways a test cannot arrange with real
// handles (a device that is not ready, a medium that refuses the transfer), in one table, so
// that a test of the seam can put those failures in their way; and the console control handler
// that the seam installs, so that a test can call it as the system does, on a thread of its
// own. The program itself never changes the table: it holds the system's own functions.
#pragma once

#include <windows.h>

namespace trigroups::platform {

struct Win32Calls {
    BOOL(WINAPI* readFile)
    (HANDLE file, LPVOID buffer, DWORD capacity, LPDWORD count, LPOVERLAPPED overlapped);
    BOOL(WINAPI* writeFile)
    (HANDLE file, LPCVOID bytes, DWORD count, LPDWORD written, LPOVERLAPPED overlapped);
};

Win32Calls& win32Calls() noexcept;

// Records Ctrl-C and Ctrl-Break as the user's request and wakes a read that waits for input;
// leaves every other console event to the system.
BOOL WINAPI onConsoleControl(DWORD event) noexcept;

}  // namespace trigroups::platform
