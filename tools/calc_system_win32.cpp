// Through the C runtime's descriptors, which carry errno as on POSIX.
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <limits>
#include <string>

#include "tools/calc_streams.h"
#include "tools/calc_system.h"

namespace trigroups::calc {
namespace {

// The C runtime counts a transfer in an int.
unsigned int transferCount(std::size_t count) {
    return static_cast<unsigned int>(
        std::min<std::size_t>(count, static_cast<std::size_t>(std::numeric_limits<int>::max())));
}

}  // namespace

void prepareStandardDescriptors() {
    for (const int fd : {kStandardInput, kStandardOutput, kStandardError}) {
        static_cast<void>(_setmode(fd, _O_BINARY));
    }
}

std::int64_t readSome(int fd, char* bytes, std::size_t count) {
    return _read(fd, bytes, transferCount(count));
}

std::int64_t writeSome(int fd, const char* bytes, std::size_t count) {
    return _write(fd, bytes, transferCount(count));
}

int openForReading(const std::string& path) {
    return _open(path.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
}

void closeDescriptor(int fd) {
    _close(fd);
}

bool isTerminal(int fd) {
    // _isatty answers yes for every character device, the null device too; only the console is
    // a terminal.
    const intptr_t handle = _get_osfhandle(fd);
    DWORD mode = 0;
    // The C runtime hands the descriptor's handle over as an integer.
    // NOLINTNEXTLINE(performance-no-int-to-ptr)
    return handle != -1 && GetConsoleMode(reinterpret_cast<HANDLE>(handle), &mode) != FALSE;
}

bool isRegularFile(int fd) {
    struct _stati64 status {};
    return _fstati64(fd, &status) == 0 && (status.st_mode & _S_IFMT) == _S_IFREG;
}

bool seekForward(int fd, std::uint64_t count) {
    const auto most = static_cast<std::uint64_t>(std::numeric_limits<__int64>::max());
    return _lseeki64(fd, static_cast<__int64>(std::min(count, most)), SEEK_CUR) >= 0;
}

}  // namespace trigroups::calc
