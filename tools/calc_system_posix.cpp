// real6-calc's layer over POSIX (calc_system.h): plain descriptors, errno as the system sets
// it, and a file replaced by rename.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <limits>
#include <optional>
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

bool seekForward(int fd, std::uint64_t count) {
    const auto most = static_cast<std::uint64_t>(std::numeric_limits<off_t>::max());
    return ::lseek(fd, static_cast<off_t>(std::min(count, most)), SEEK_CUR) >= 0;
}

std::optional<std::uint64_t> regularFileSize(int fd) {
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        return std::nullopt;
    }
    return static_cast<std::uint64_t>(status.st_size);
}

bool isSymbolicLink(const std::string& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode);
}

bool createReplacement(const std::string& path, int original, Replacement& replacement) {
    struct stat status {};
    if (::fstat(original, &status) != 0) {
        return false;
    }
    std::string name = path + ".XXXXXX";
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    replacement = Replacement{fd, name};
    // As sed -i: the owner and group kept where the system allows it, the mode always (after
    // fchown, which may clear the set-user-ID and set-group-ID bits).
    if (::fchown(fd, status.st_uid, status.st_gid) != 0 &&
        ::fchown(fd, static_cast<uid_t>(-1), status.st_gid) != 0) {
        errno = 0;  // the file then has the user's own owner and group, as sed -i leaves it
    }
    if (::fchmod(fd, status.st_mode & 07777U) != 0) {
        discardReplacement(replacement);
        return false;
    }
    return true;
}

bool commitReplacement(Replacement& replacement, const std::string& path) {
    // Flushed before the rename, so that a crash leaves the old file or the whole new one.
    bool done = ::fsync(replacement.fd) == 0;
    done = ::close(replacement.fd) == 0 && done;
    replacement.fd = -1;
    done = done && ::rename(replacement.path.c_str(), path.c_str()) == 0;
    if (!done) {
        const int error = errno;
        static_cast<void>(::unlink(replacement.path.c_str()));
        errno = error;
    }
    return done;
}

void discardReplacement(Replacement& replacement) {
    const int error = errno;
    if (replacement.fd >= 0) {
        ::close(replacement.fd);
        replacement.fd = -1;
    }
    static_cast<void>(::unlink(replacement.path.c_str()));
    errno = error;
}

}  // namespace trigroups::calc
