#include "tools/real6_calc_commands.h"

#include <array>
#include <cerrno>
#include <string>

#include "tools/calc_messages.h"
#include "tools/real6_calc_protocol.h"

namespace trigroups::calc {
namespace {

constexpr std::array kCalcCommands{
    CalcCommand{"dump", "[--format=F] [--offset=N] [--stride=S] [--count=K] [FILE]",
                "each value of FILE: offset, six bytes, value in format F", runDump},
    CalcCommand{"pack", "[FILE]", "the six bytes of the value on each line of FILE", runPack},
};

void writeAnswer(const CalcAnswer& answer, OutputStream& output) {
    output.write(answer.line);
    output.put('\n');
}

}  // namespace

std::span<const CalcCommand> calcCommands() {
    return kCalcCommands;
}

int forEachLine(int fd, std::string_view fileName, OutputStream& output, const LineTaker& take) {
    LineReader lines(fd, &output);
    while (output.error() == 0) {
        const InputLine line = lines.next();
        switch (line.kind) {
            case InputLine::Kind::end:
                return kStatusSuccess;
            case InputLine::Kind::readError:
                reportReadError(fileName, lines.error());
                return kStatusFailure;
            case InputLine::Kind::tooLong:
                take(std::nullopt, lines.lineNumber());
                break;
            case InputLine::Kind::text:
                take(line.text, lines.lineNumber());
                break;
        }
    }
    return kStatusSuccess;
}

std::string lineTooLongReason() {
    return "line longer than " + std::to_string(kLongestLine) + " bytes";
}

int answerLines(OutputStream& output) {
    bool anyInvalid = false;
    const int status =
        forEachLine(kStandardInput, "-", output,
                    [&](std::optional<std::string_view> line, std::uint64_t lineNumber) {
                        const CalcAnswer answer = line ? answerCalcLine(*line)
                                                       : CalcAnswer{"invalid", lineTooLongReason()};
                        writeAnswer(answer, output);
                        if (!answer.problem.empty()) {
                            anyInvalid = true;
                            report(lineLocation("-", lineNumber) + ": " + answer.problem);
                        }
                    });
    if (status != kStatusSuccess) {
        return status;
    }
    return anyInvalid ? kStatusInvalid : kStatusSuccess;
}

int answerOperation(Arguments words, OutputStream& output) {
    const CalcAnswer answer = answerCalcWords(words);
    writeAnswer(answer, output);
    if (!answer.problem.empty()) {
        report(answer.problem);
        return kStatusInvalid;
    }
    return kStatusSuccess;
}

int openInput(std::string_view fileName) {
    if (fileName == "-") {
        return kStandardInput;
    }
    const int fd = openForReading(std::string(fileName));
    if (fd < 0) {
        report(escapedName(fileName) + ": " + systemErrorText(errno));
    }
    return fd;
}

void reportReadError(std::string_view fileName, int error) {
    const std::string reading = "read error: " + systemErrorText(error);
    report(fileName == "-" ? reading : escapedName(fileName) + ": " + reading);
}

int usageError(std::string_view command, std::string_view problem) {
    report(std::string(command) + ": " + std::string(problem) + " (try --help)");
    return kStatusFailure;
}

}  // namespace trigroups::calc
