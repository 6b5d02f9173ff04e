// A write fault injected into a child between fork and exec: the OS refuses every write of
// one exact size to standard output and lets the others through, so a run can fail one
// hand-over and still show the message that follows it.
#pragma once

#include <cstdint>

namespace trigroups::runs {

struct RefusedWrite {
    std::uint32_t size;  // bytes asked for in the write call
    int error;           // the errno the call fails with
};

// Installs the fault in the calling process and what it executes (a seccomp filter); only
// async-signal-safe calls, for a forked child. Exits 126 if the filter cannot be installed.
void refuseWrites(const RefusedWrite& refused);

}  // namespace trigroups::runs
