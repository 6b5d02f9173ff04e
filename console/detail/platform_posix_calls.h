// The calls of the real OS seam that an interruption or a short count can reach, in one table,
// so that a test of the seam can put EINTR and short counts in their way. The program itself
// never changes the table: it holds the OS's own functions.
#pragma once

#include <poll.h>
#include <sys/types.h>

#include <csignal>
#include <cstddef>
#include <ctime>

namespace trigroups::platform {

struct PosixCalls {
    ssize_t (*read)(int handle, void* buffer, std::size_t capacity);
    ssize_t (*write)(int handle, const void* bytes, std::size_t count);
    int (*ppoll)(pollfd* handles, nfds_t count, const timespec* timeout, const sigset_t* mask);
};

PosixCalls& posixCalls() noexcept;

}  // namespace trigroups::platform
