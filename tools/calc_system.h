// real6-calc's calls to the operating system, one file per platform (calc_system_posix.cpp,
// calc_system_win32.cpp): descriptors read and written as plain bytes, files replaced whole,
// and every failure left in errno for the message that reports it. The tool does not link the
// console: trigroups's own seam (console/platform.h) serves the program's streams alone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace trigroups::calc {

// Readies standard input, output and error before any use. POSIX: on any of them that is
// closed, /dev/null opened the wrong way round (for writing on 0, for reading on 1 and 2), so
// that a file the tool opens cannot take its place and using it still fails with EBADF; and the
// file size limit's signal ignored. Windows: binary mode, without which the C runtime would turn
// LF into CR LF on output, and CR LF into LF and byte 26 into the end on input; and Ctrl-C and
// Ctrl-Break end the tool at once with STATUS_CONTROL_C_EXIT, as they end a console program
// that has no handler of its own (wine's default would end it with 0).
void prepareStandardDescriptors();

// The command line's arguments after the program's name, as UTF-8. POSIX: argv as it is.
// Windows: the command line as the system holds it, in UTF-16, so that no character is lost to
// the narrow code page (a lone half of a UTF-16 pair, which a file name may hold, becomes three
// bytes, and the name still opens).
std::vector<std::string> commandArguments(int argc, char** argv);

// One read, retried when a signal interrupts it: the count, 0 at the end, or -1 with errno.
// Windows: a read of the console that ends with nothing, or the end of standard input while a
// console could send Ctrl-C, first gives the request that may have ended it the time to arrive.
std::int64_t readSome(int fd, char* bytes, std::size_t count);

// One write, retried when a signal interrupts it: the count written, or -1 with errno.
// Windows: the console is written in UTF-16, a character cut between two writes written whole.
std::int64_t writeSome(int fd, const char* bytes, std::size_t count);

// The file of that UTF-8 name opened for reading as bytes, not inherited by other programs;
// -1 with errno.
int openForReading(const std::string& path);

void closeDescriptor(int fd);

// Whether the descriptor is a terminal (on Windows: the console).
bool isTerminal(int fd);

// Moves a regular file's position count bytes on, also past its end; false with errno (beyond
// the largest offset the file system holds).
bool seekForward(int fd, std::uint64_t count);

// The size of the regular file open on fd, which seekForward can pass over; nothing for any
// other kind of file, or with errno.
std::optional<std::uint64_t> regularFileSize(int fd);

// Whether the name is a symbolic link itself (Windows: any reparse point), not what it names.
bool isSymbolicLink(const std::string& path);

// A new file beside another, written in full and then renamed over it, so that readers of the
// other see either all of the old bytes or all of the new ones.
struct Replacement {
    int fd = -1;
    std::string path;
};

// A new empty file in the folder of path, for writing, named path and a unique suffix, with
// the permissions of the file open on original (POSIX: its mode, and its owner and group where
// the system allows). False with errno, and nothing left behind.
bool createReplacement(const std::string& path, int original, Replacement& replacement);

// The replacement flushed to the disk, closed and renamed over path; false with errno, the
// replacement then removed.
bool commitReplacement(Replacement& replacement, const std::string& path);

// The replacement closed and removed, path untouched.
void discardReplacement(Replacement& replacement);

}  // namespace trigroups::calc
