// real6-calc's calls to the operating system, one file per platform (calc_system_posix.cpp,
// calc_system_win32.cpp): descriptors read and written as plain bytes, and every failure left
// in errno for the message that reports it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace trigroups::calc {

// Readies standard input, output and error before any use. POSIX: on any of them that is
// closed, /dev/null opened the wrong way round (for writing on 0, for reading on 1 and 2), so
// that a file the tool opens cannot take its place and using it still fails with EBADF; and the
// file size limit's signal ignored. Windows: binary mode, without which the C runtime would turn
// LF into CR LF on output, and CR LF into LF and byte 26 into the end on input.
void prepareStandardDescriptors();

// One read, retried when a signal interrupts it: the count, 0 at the end, or -1 with errno.
std::int64_t readSome(int fd, char* bytes, std::size_t count);

// One write, retried when a signal interrupts it: the count written, or -1 with errno.
std::int64_t writeSome(int fd, const char* bytes, std::size_t count);

// The file opened for reading as bytes, not inherited by other programs; -1 with errno.
int openForReading(const std::string& path);

void closeDescriptor(int fd);

// Whether the descriptor is a terminal (on Windows: the console).
bool isTerminal(int fd);

// Whether the descriptor is a regular file, which seekForward can pass over.
bool isRegularFile(int fd);

// Moves a regular file's position count bytes on, also past its end; false with errno.
bool seekForward(int fd, std::uint64_t count);

}  // namespace trigroups::calc
