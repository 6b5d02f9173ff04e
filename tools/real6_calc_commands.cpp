/*
 * Finds and supports the whole-file commands, and answers operations taken from standard input or
 * from the command line. A command's arguments pass through parseCommandArguments first;
 * formatOption and countOption then turn option texts into values, and all three give a Problem
 * back instead of reporting it. Line input goes through forEachLine, which reads, watches for
 * failures and hands the lines to a callback. Nothing here calls flush, so the final word on a
 * failed write is main's.
 */
#include "tools/real6_calc_commands.h"

#include <array>
#include <cerrno>
#include <limits>
#include <string>

#include "tools/calc_decimal.h"
#include "tools/calc_messages.h"
#include "tools/real6_calc_protocol.h"

namespace trigroups::calc {
namespace {

// runCalc compares the first argument with these names before it tries the verbs, so a name added
// here hides a verb of the same name.
constexpr std::array kCalcCommands{
    CalcCommand{"dump", "[--format=F] [--offset=N] [--stride=S] [--count=K] [FILE]",
                "each value of FILE: offset, six bytes, value in format F", runDump},
    CalcCommand{"pack", "[--format=F] [--into=FILE [--offset=N] [--stride=S]] [INPUT]",
                "the six bytes of the value on each line of INPUT", runPack},
};

void writeAnswer(const CalcAnswer& answer, OutputStream& output) {
    output.write(answerLine(answer));
    output.put('\n');
}

std::string formatNames() {
    std::string names;
    for (const CalcVerb& verb : calcVerbs()) {
        if (verb.format != nullptr) {
            names += names.empty() ? "" : ", ";
            names += verb.name;
        }
    }
    return names;
}

}  // namespace

std::span<const CalcCommand> calcCommands() {
    return kCalcCommands;
}

Outcome<CommandRequest> parseCommandArguments(Arguments arguments,
                                              std::span<const KnownOption> known,
                                              std::string_view operandName) {
    Outcome<CommandLine> line = parseCommandLine(arguments, known);
    if (!line.ok()) {
        return Problem{line.problem()};
    }
    CommandRequest request{std::move(line.value()), std::nullopt};
    // The operand count is checked even when help is set, so --help beside two operands is still a
    // problem.
    if (request.line.operands.size() > 1) {
        return Problem{"takes one " + std::string(operandName)};
    }
    if (!request.line.operands.empty()) {
        request.operand = request.line.operands.front();
    }
    return request;
}

Outcome<ValueFormat> formatOption(std::string_view name) {
    const CalcVerb* const verb = verbNamed(name);
    // A verb that exists but has no format is refused like an unknown name, and formatNames leaves
    // it out of the list by the same test.
    if (verb == nullptr || verb->format == nullptr) {
        return Problem{"unknown format " + quoted(name) + ", not one of " + formatNames()};
    }
    return verb->format;
}

Outcome<std::uint64_t> countOption(const GivenOption& option, std::uint64_t least,
                                   std::string_view takes) {
    // The limit is the signed maximum, so the cast of the result to unsigned loses nothing.
    // Callers must keep least within it too, or its own cast would change the value.
    constexpr std::int64_t kMost = std::numeric_limits<std::int64_t>::max();
    const std::optional<DecimalInRange> count =
        parseDecimal(option.value, false, static_cast<std::int64_t>(least), kMost);
    const std::string name(option.name);
    if (!count) {
        return Problem{name + " takes " + std::string(takes) + ", not " + quoted(option.value)};
    }
    // The text is a number by now, and only its range is in question: --stride=4 with a least of 6
    // lands in below and is told the minimum, while 2^63 lands in above.
    switch (count->where) {
        case DecimalInRange::Where::within:
            break;
        case DecimalInRange::Where::below:
            return Problem{name + " takes " + std::string(takes) + " of at least " +
                           std::to_string(least) + ", not " + quoted(option.value)};
        case DecimalInRange::Where::above:
            return Problem{name + " " + quoted(option.value) + " is too large, the most is " +
                           std::to_string(kMost)};
    }
    return static_cast<std::uint64_t>(count->value);
}

int usageError(std::string_view command, std::string_view problem) {
    report(std::string(command) + ": " + std::string(problem) + " (try --help)");
    return kStatusFailure;
}

InputFile::InputFile(std::string_view name) : fd_(kStandardInput) {
    if (name != "-") {
        fd_ = openForReading(std::string(name));
        // The object still exists after a failed open, with a negative descriptor: callers must
        // ask opened() before they use fd(), and need not report again.
        if (fd_ < 0) {
            report(escapedName(name) + ": " + systemErrorText(errno));
        }
    }
}

InputFile::~InputFile() {
    if (fd_ >= 0 && fd_ != kStandardInput) {
        closeDescriptor(fd_);
    }
}

void reportReadError(std::string_view fileName, int error) {
    const std::string reading = "read error: " + systemErrorText(error);
    report(fileName == "-" ? reading : escapedName(fileName) + ": " + reading);
}

int forEachLine(int fd, std::string_view fileName, OutputStream& output, const LineTaker& take) {
    LineReader lines(fd, &output);
    bool more = true;
    // The output is checked before another line is read, so a run whose results can no longer be
    // written does not go on consuming input.
    while (more && output.error() == 0) {
        const InputLine line = lines.next();
        switch (line.kind) {
            case InputLine::Kind::end:
                return kStatusSuccess;
            case InputLine::Kind::readError:
                reportReadError(fileName, lines.error());
                return kStatusFailure;
            case InputLine::Kind::tooLong:
                more = take(std::nullopt, lines.lineNumber());
                break;
            case InputLine::Kind::text:
                more = take(line.text, lines.lineNumber());
                break;
        }
    }
    // Reached when take wants no more or the output has failed. The failed write is not reported
    // here: main flushes afterwards and turns it into kStatusFailure.
    return kStatusSuccess;
}

std::string lineTooLongReason() {
    return "line longer than " + std::to_string(kLongestLine) + " bytes";
}

int answerLines(OutputStream& output) {
    bool anyInvalid = false;
    const int status = forEachLine(
        kStandardInput, "-", output,
        [&](std::optional<std::string_view> line, std::uint64_t lineNumber) {
            // A line too long to keep becomes an invalid answer like any other, so the output
            // still has one answer for each line read and the two stay in step.
            const CalcAnswer answer = line ? answerCalcLine(*line) : Problem{lineTooLongReason()};
            writeAnswer(answer, output);
            if (!answer.ok()) {
                anyInvalid = true;
                report(lineLocation("-", lineNumber) + ": " + answer.problem());
            }
            // An invalid line does not end the run; it only marks the final status.
            return true;
        });
    // A failed read outranks invalid lines: the status is then 2 even if some answers were
    // invalid.
    if (status != kStatusSuccess) {
        return status;
    }
    return anyInvalid ? kStatusInvalid : kStatusSuccess;
}

int answerOperation(Arguments words, OutputStream& output) {
    const CalcAnswer answer = answerCalcWords(words);
    writeAnswer(answer, output);
    if (!answer.ok()) {
        report(answer.problem());
        return kStatusInvalid;
    }
    return kStatusSuccess;
}

}  // namespace trigroups::calc
