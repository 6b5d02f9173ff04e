// real6-calc's layer over Windows (calc_system.h): through the C runtime's descriptors, which
// carry errno as on POSIX; the command line, file names and the console in UTF-16, converted to
// and from the tool's UTF-8 here; a file replaced by MoveFileExW.
#include <windows.h>
// After windows.h, on which it builds.
#include <fcntl.h>
#include <io.h>
#include <shellapi.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/calc_streams.h"
#include "tools/calc_system.h"
#include "tools/calc_utf8.h"

namespace trigroups::calc {
namespace {

// Ctrl-C ends a console read with nothing, or ends the program that writes standard input,
// before the system has called the handler on a thread of its own: an end of the input waits
// this long for it, and the handler then ends the tool during the wait.
constexpr DWORD kLateRequestMilliseconds = 200;

// The C runtime counts a transfer in an int.
unsigned int transferCount(std::size_t count) {
    return static_cast<unsigned int>(
        std::min<std::size_t>(count, static_cast<std::size_t>(std::numeric_limits<int>::max())));
}

HANDLE handleOf(int fd) {
    // The C runtime hands the descriptor's handle over as an integer.
    // NOLINTNEXTLINE(performance-no-int-to-ptr)
    return reinterpret_cast<HANDLE>(_get_osfhandle(fd));
}

bool isConsole(HANDLE handle) {
    DWORD mode = 0;
    return handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) != FALSE;
}

BOOL WINAPI endOnInterrupt(DWORD event) {
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) {
        return FALSE;  // closing the console, logging off, shutting down: the system's own
    }
    ExitProcess(STATUS_CONTROL_C_EXIT);
}

// UTF-16 as UTF-8. A lone half of a pair, which a Windows name may hold, is encoded as the
// code point it stands for would be, so that the name converts back to itself.
std::string utf8From(std::wstring_view wide) {
    std::string text;
    text.reserve(wide.size());
    for (std::size_t i = 0; i < wide.size(); ++i) {
        std::uint32_t code = wide[i];
        const bool pairs = code >= 0xD800U && code < 0xDC00U && i + 1 < wide.size() &&
                           wide[i + 1] >= 0xDC00U && wide[i + 1] < 0xE000U;
        if (pairs) {
            code = 0x10000U + ((code - 0xD800U) << 10U) + (wide[++i] - 0xDC00U);
        }
        if (code < 0x80U) {
            text += static_cast<char>(code);
            continue;
        }
        const unsigned continuations = code < 0x800U ? 1U : code < 0x10000U ? 2U : 3U;
        constexpr std::array<std::uint32_t, 4> kLeads{0, 0xC0U, 0xE0U, 0xF0U};
        text += static_cast<char>(kLeads[continuations] | (code >> (6U * continuations)));
        for (unsigned k = continuations; k-- > 0;) {
            text += static_cast<char>(0x80U | ((code >> (6U * k)) & 0x3FU));
        }
    }
    return text;
}

// UTF-8 as UTF-16, utf8From's inverse; a byte that does not belong to a sequence is U+FFFD.
// An incomplete sequence at the end is left for the next call: its length is returned.
std::size_t widenInto(std::wstring& wide, std::string_view text) {
    constexpr wchar_t kReplacement = 0xFFFD;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = utf8SequenceLength(lead);
        if (length == 0) {
            wide += kReplacement;
            ++i;
            continue;
        }
        if (i + length > text.size()) {
            const bool continues = std::all_of(text.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                                               text.end(), isUtf8Continuation);
            if (continues) {
                return text.size() - i;
            }
        }
        std::uint32_t code = length == 1 ? lead : lead & (0x7FU >> length);
        std::size_t taken = 1;
        while (taken < length && i + taken < text.size() && isUtf8Continuation(text[i + taken])) {
            code = (code << 6U) | (static_cast<unsigned char>(text[i + taken]) & 0x3FU);
            ++taken;
        }
        const std::uint32_t least = length == 2 ? 0x80U : length == 3 ? 0x800U : 0x10000U;
        if (taken < length || (length > 1 && code < least) || code > 0x10FFFFU) {
            wide += kReplacement;
            ++i;
            continue;
        }
        if (code >= 0x10000U) {
            wide += static_cast<wchar_t>(0xD800U + ((code - 0x10000U) >> 10U));
            wide += static_cast<wchar_t>(0xDC00U + ((code - 0x10000U) & 0x3FFU));
        } else {
            wide += static_cast<wchar_t>(code);
        }
        i += length;
    }
    return 0;
}

// A file name in UTF-16.
std::wstring widened(const std::string& path) {
    std::wstring wide;
    if (widenInto(wide, path) > 0) {
        wide += wchar_t{0xFFFD};  // a name cut in a character: no file has it
    }
    return wide;
}

// The errno that stands for a system error of a file's rename.
int errnoOf(DWORD error) {
    switch (error) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
            return ENOENT;
        case ERROR_ACCESS_DENIED:
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
            return EACCES;
        case ERROR_NOT_SAME_DEVICE:
            return EXDEV;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return ENOSPC;
        default:
            return EIO;
    }
}

// The bytes of a character that a write to the console cut, for each descriptor, kept for the
// next write to it.
std::array<std::string, 3> heldForTheConsole;

std::int64_t writeToConsole(int fd, HANDLE console, const char* bytes, std::size_t count) {
    std::string& held = heldForTheConsole[static_cast<std::size_t>(fd) % heldForTheConsole.size()];
    held.append(bytes, count);
    std::wstring wide;
    const std::size_t kept = widenInto(wide, held);
    held.erase(0, held.size() - kept);
    for (std::size_t done = 0; done < wide.size();) {
        DWORD written = 0;
        const auto part = static_cast<DWORD>(std::min<std::size_t>(wide.size() - done, 16384));
        if (WriteConsoleW(console, wide.data() + done, part, &written, nullptr) == FALSE ||
            written == 0) {
            errno = EIO;
            return -1;
        }
        done += written;
    }
    return static_cast<std::int64_t>(count);
}

// Whether a console could have sent a Ctrl-C that ended this read.
bool requestMayBeOnItsWay(int fd, HANDLE input) {
    if (isConsole(input)) {
        return true;
    }
    DWORD process = 0;
    return fd == kStandardInput && GetConsoleProcessList(&process, 1) != 0;
}

}  // namespace

void prepareStandardDescriptors() {
    for (const int fd : {kStandardInput, kStandardOutput, kStandardError}) {
        static_cast<void>(_setmode(fd, _O_BINARY));
    }
    SetConsoleCtrlHandler(endOnInterrupt, TRUE);
}

std::vector<std::string> commandArguments(int argc, char** argv) {
    int count = 0;
    LPWSTR* const wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wide == nullptr) {
        return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
    }
    std::vector<std::string> arguments;
    for (int i = 1; i < count; ++i) {
        arguments.push_back(utf8From(wide[i]));
    }
    LocalFree(static_cast<HLOCAL>(wide));
    return arguments;
}

std::int64_t readSome(int fd, char* bytes, std::size_t count) {
    const std::int64_t got = _read(fd, bytes, transferCount(count));
    if (got <= 0 && requestMayBeOnItsWay(fd, handleOf(fd))) {
        const int error = errno;
        Sleep(kLateRequestMilliseconds);
        errno = error;
    }
    return got;
}

std::int64_t writeSome(int fd, const char* bytes, std::size_t count) {
    const HANDLE handle = handleOf(fd);
    if (isConsole(handle)) {
        return writeToConsole(fd, handle, bytes, count);
    }
    return _write(fd, bytes, transferCount(count));
}

int openForReading(const std::string& path) {
    return _wopen(widened(path).c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
}

void closeDescriptor(int fd) {
    _close(fd);
}

bool isTerminal(int fd) {
    // _isatty answers yes for every character device, the null device too; only the console is
    // a terminal.
    return isConsole(handleOf(fd));
}

std::optional<std::uint64_t> regularFileSize(int fd) {
    struct _stati64 status {};
    if (_fstati64(fd, &status) != 0 || (status.st_mode & _S_IFMT) != _S_IFREG) {
        return std::nullopt;
    }
    return static_cast<std::uint64_t>(status.st_size);
}

bool isSymbolicLink(const std::string& path) {
    const DWORD attributes = GetFileAttributesW(widened(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES &&
           (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

bool createReplacement(const std::string& path, int /*original*/, Replacement& replacement) {
    // A name no other file has: the process, the time and a count, tried until one is free.
    static std::uint32_t made = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::uint64_t tag = (std::uint64_t{GetCurrentProcessId()} << 32U) ^ GetTickCount64() ^
                                  (std::uint64_t{++made} << 20U);
        std::string name = path + ".";
        for (std::uint32_t shift = 0; shift < 48; shift += 8) {
            const auto byte = static_cast<std::uint32_t>(tag >> shift) & 0xFFU;
            name += static_cast<char>('a' + byte % 26U);
        }
        const int fd =
            _wopen(widened(name).c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
                   _S_IREAD | _S_IWRITE);
        if (fd >= 0) {
            replacement = Replacement{fd, name};
            return true;
        }
        if (errno != EEXIST) {
            return false;
        }
    }
    return false;
}

bool commitReplacement(Replacement& replacement, const std::string& path) {
    bool done = _commit(replacement.fd) == 0;
    done = _close(replacement.fd) == 0 && done;
    replacement.fd = -1;
    if (done && MoveFileExW(widened(replacement.path).c_str(), widened(path).c_str(),
                            MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) == FALSE) {
        errno = errnoOf(GetLastError());
        done = false;
    }
    if (!done) {
        const int error = errno;
        static_cast<void>(_wunlink(widened(replacement.path).c_str()));
        errno = error;
    }
    return done;
}

void discardReplacement(Replacement& replacement) {
    const int error = errno;
    if (replacement.fd >= 0) {
        _close(replacement.fd);
        replacement.fd = -1;
    }
    static_cast<void>(_wunlink(widened(replacement.path).c_str()));
    errno = error;
}

bool seekForward(int fd, std::uint64_t count) {
    const auto most = static_cast<std::uint64_t>(std::numeric_limits<__int64>::max());
    return _lseeki64(fd, static_cast<__int64>(std::min(count, most)), SEEK_CUR) >= 0;
}

}  // namespace trigroups::calc
