// The ways real6-calc runs: the line protocol on standard input, one operation from the command
// line, and the two commands over whole files of six-byte values. Each returns the exit status;
// the caller flushes the output after it and reports a failed write.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "tools/calc_streams.h"

namespace trigroups::calc {

inline constexpr int kStatusSuccess = 0;
// A line or an operation that was invalid, or a value that did not convert.
inline constexpr int kStatusInvalid = 1;
// A wrong option, a file that cannot be opened, or a failed read or write.
inline constexpr int kStatusFailure = 2;

using Arguments = std::span<const std::string_view>;

// Answers each line of standard input with one line.
int answerLines(OutputStream& output);

// Answers the one operation that the words name, its verb first.
int answerOperation(Arguments words, OutputStream& output);

// dump [--format=F] [--offset=N] [--stride=S] [--count=K] [FILE]: a line for each value.
int runDump(Arguments arguments, OutputStream& output);

// pack [FILE]: the six bytes of each line's value.
int runPack(Arguments arguments, OutputStream& output);

struct CalcCommand {
    std::string_view name;
    std::string_view arguments;
    std::string_view summary;
    int (*run)(Arguments arguments, OutputStream& output);
};

std::span<const CalcCommand> calcCommands();

// Shared by the commands that read a file.

// FILE opened for reading, or standard input for "-"; -1 once it has reported why not.
int openInput(std::string_view fileName);
// "read error: ..." for standard input, "FILE: read error: ..." for a named file.
void reportReadError(std::string_view fileName, int error);
// A wrong use of a command's arguments, with the hint to --help; gives kStatusFailure.
int usageError(std::string_view command, std::string_view problem);

// Shared by the commands that read lines.

// Called with a line (without its line feed), or with nothing for a line too long to keep,
// and the line's number.
using LineTaker = std::function<void(std::optional<std::string_view> line, std::uint64_t number)>;

// Hands take every line of fd in turn, until the end, a failed read (reported, and then
// kStatusFailure) or a failed write; kStatusSuccess otherwise.
int forEachLine(int fd, std::string_view fileName, OutputStream& output, const LineTaker& take);

// The reason given for a line too long to keep.
std::string lineTooLongReason();

}  // namespace trigroups::calc
