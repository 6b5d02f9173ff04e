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

#include "tools/calc_options.h"
#include "tools/calc_outcome.h"
#include "tools/calc_streams.h"
#include "tools/real6_calc_verbs.h"

namespace trigroups::calc {

inline constexpr int kStatusSuccess = 0;
// A line or an operation that was invalid, or a value that did not convert.
inline constexpr int kStatusInvalid = 1;
// A wrong option, a file that cannot be opened, or a failed read or write.
inline constexpr int kStatusFailure = 2;

// The bytes of one six-byte value.
inline constexpr std::uint64_t kValueBytes = 6;

using Arguments = std::span<const std::string_view>;

// Answers each line of standard input with one line.
int answerLines(OutputStream& output);

// Answers the one operation that the words name, its verb first.
int answerOperation(Arguments words, OutputStream& output);

// dump [--format=F] [--offset=N] [--stride=S] [--count=K] [FILE]: a line for each value.
int runDump(Arguments arguments, OutputStream& output);

// pack [--format=F] [--into=FILE [--offset=N] [--stride=S]] [INPUT]: the six bytes of each
// line's value, one after another on standard output or into the slots of FILE.
int runPack(Arguments arguments, OutputStream& output);

struct CalcCommand {
    std::string_view name;
    std::string_view arguments;
    std::string_view summary;
    int (*run)(Arguments arguments, OutputStream& output);
};

std::span<const CalcCommand> calcCommands();

// The tool's --help, which every command's --help shows too.
void writeHelp(OutputStream& output);

// Shared by the commands.

// The command's options and its one operand at most (nothing when there is none), or the
// problem with them; --help given anywhere sets help.
struct CommandRequest {
    CommandLine line;
    std::optional<std::string_view> operand;
};
Outcome<CommandRequest> parseCommandArguments(Arguments arguments,
                                              std::span<const KnownOption> known,
                                              std::string_view operandName);

// The format that --format names, or the problem with the name.
Outcome<ValueFormat> formatOption(std::string_view name);

// The value of a count option (--offset, --stride, --count): decimal digits from least to the
// largest file offset, 2^63 - 1.
Outcome<std::uint64_t> countOption(const GivenOption& option, std::uint64_t least,
                                   std::string_view takes);

// A wrong use of a command's arguments, with the hint to --help; gives kStatusFailure.
int usageError(std::string_view command, std::string_view problem);

// FILE opened for reading, or standard input for "-", and closed at the end unless it is
// standard input.
class InputFile {
  public:
    // Reports why when it cannot be opened.
    explicit InputFile(std::string_view name);
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    bool opened() const { return fd_ >= 0; }
    int fd() const { return fd_; }

  private:
    int fd_;
};

// "read error: ..." for standard input, "FILE: read error: ..." for a named file.
void reportReadError(std::string_view fileName, int error);

// Called with a line (without its line feed), or with nothing for a line too long to keep,
// and the line's number; false to read no further.
using LineTaker = std::function<bool(std::optional<std::string_view> line, std::uint64_t number)>;

// Hands take every line of fd in turn, until the end, take's false, a failed read (reported,
// and then kStatusFailure) or a failed write; kStatusSuccess otherwise.
int forEachLine(int fd, std::string_view fileName, OutputStream& output, const LineTaker& take);

// The reason given for a line too long to keep.
std::string lineTooLongReason();

}  // namespace trigroups::calc
