// pack: one value a line in, its six bytes out; the reverse of dump.
#include <array>
#include <optional>
#include <string>

#include "tools/calc_messages.h"
#include "tools/real6_calc_commands.h"
#include "tools/real6_calc_protocol.h"
#include "trigroups/real6/text.h"

namespace trigroups::calc {
namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// The value of one line, or the reason it has none.
struct PackedValue {
    std::optional<Real6> value;
    std::string problem;
};

PackedValue valueOfLine(std::string_view line) {
    const std::string_view text = trimmed(line);
    if (text.empty()) {
        return PackedValue{std::nullopt, "an empty line, where a value was expected"};
    }
    if (text.front() == '#') {
        const std::optional<Real6> bytes = real6::parseHexBytes(text.substr(1));
        if (!bytes) {
            return PackedValue{std::nullopt,
                               "expected # and 12 hexadecimal digits: " + quoted(text)};
        }
        return PackedValue{bytes, {}};
    }
    const std::optional<Real6Result> nearest = real6::parse(text);
    if (!nearest) {
        return PackedValue{std::nullopt, std::string(kNearestSyntax) + ": " + quoted(text)};
    }
    if (nearest->error != 0) {
        return PackedValue{std::nullopt, quoted(text) + " lies beyond the largest value (error " +
                                             std::to_string(nearest->error) + ")"};
    }
    return PackedValue{nearest->value, {}};
}

int packLines(std::string_view fileName, int fd, OutputStream& output) {
    bool anyInvalid = false;
    const int status = forEachLine(
        fd, fileName, output, [&](std::optional<std::string_view> line, std::uint64_t lineNumber) {
            const PackedValue packed =
                line ? valueOfLine(*line) : PackedValue{std::nullopt, lineTooLongReason()};
            if (!packed.value) {
                anyInvalid = true;
                report(lineLocation(fileName, lineNumber) + ": " + packed.problem);
                return;
            }
            for (const std::uint8_t byte : packed.value->bytes) {
                output.put(static_cast<char>(byte));
            }
        });
    if (status != kStatusSuccess) {
        return status;
    }
    return anyInvalid ? kStatusInvalid : kStatusSuccess;
}

}  // namespace

int runPack(Arguments arguments, OutputStream& output) {
    std::string_view fileName = "-";
    bool optionsEnded = false;
    bool fileGiven = false;
    for (const std::string_view argument : arguments) {
        if (!optionsEnded && argument == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && argument.size() > 1 && argument[0] == '-') {
            return usageError("pack", "unknown option " + quoted(argument));
        } else if (fileGiven) {
            return usageError("pack", "takes one FILE");
        } else {
            fileName = argument;
            fileGiven = true;
        }
    }
    // Raw bytes would only garble a terminal.
    if (isTerminal(kStandardOutput)) {
        report("pack: standard output is a terminal; send the bytes to a file or a pipe");
        return kStatusFailure;
    }
    const int fd = openInput(fileName);
    if (fd < 0) {
        return kStatusFailure;
    }
    const int status = packLines(fileName, fd, output);
    if (fd != kStandardInput) {
        closeDescriptor(fd);
    }
    return status;
}

}  // namespace trigroups::calc
