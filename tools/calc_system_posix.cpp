#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "tools/calc_streams.h"
#include "tools/calc_system.h"

namespace trigroups::calc {
namespace {

bool isOpen(int fd) {
    return ::fcntl(fd, F_GETFD) >= 0 || errno != EBADF;
}

}  // namespace

void prepareStandardDescriptors() {
    for (const int fd : {kStandardInput, kStandardOutput, kStandardError}) {
        if (!isOpen(fd)) {
            // open takes the lowest free descriptor, which is fd itself.
            static_cast<void>(::open("/dev/null", fd == kStandardInput ? O_WRONLY : O_RDONLY));
        }
    }
    // A file size limit makes writes fail, to be reported like any other failed write. A
    // reader that has gone still ends the tool quietly by SIGPIPE, as it ends cat.
    static_cast<void>(std::signal(SIGXFSZ, SIG_IGN));
}

std::vector<std::string> commandArguments(int argc, char** argv) {
    return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

std::int64_t readSome(int fd, char* bytes, std::size_t count) {
    for (;;) {
        const ssize_t got = ::read(fd, bytes, count);
        if (got >= 0 || errno != EINTR) {
            return got;
        }
    }
}

std::int64_t writeSome(int fd, const char* bytes, std::size_t count) {
    for (;;) {
        const ssize_t written = ::write(fd, bytes, count);
        if (written >= 0 || errno != EINTR) {
            return written;
        }
    }
}

int openForReading(const std::string& path) {
    int fd = -1;
    do {
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

void closeDescriptor(int fd) {
    ::close(fd);
}

bool isTerminal(int fd) {
    return ::isatty(fd) != 0;
}

bool isRegularFile(int fd) {
    struct stat status {};
    return ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
}

bool seekForward(int fd, std::uint64_t count) {
    const auto most = static_cast<std::uint64_t>(std::numeric_limits<off_t>::max());
    return ::lseek(fd, static_cast<off_t>(std::min(count, most)), SEEK_CUR) >= 0;
}

}  // namespace trigroups::calc
