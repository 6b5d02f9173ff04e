// real6-calc's calls to the operating system, one file per platform (calc_system_posix.cpp,
// calc_system_win32.cpp): descriptors read and written as plain bytes, and every failure left
// in errno for the message that reports it.
#pragma once

#include <cstddef>
#include <cstdint>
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

// Whether the descriptor is a regular file, which seekForward can pass over.
bool isRegularFile(int fd);

// Moves a regular file's position count bytes on, also past its end; false with errno.
bool seekForward(int fd, std::uint64_t count);

}  // namespace trigroups::calc
