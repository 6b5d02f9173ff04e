// dump: each six-byte value of a file as one line: "OFFSET HEX VALUE", and " junk" after a
// zero whose other bits are set.
#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "real6/real6_layout.h"
#include "real6/real6_text_digits.h"
#include "tools/calc_messages.h"
#include "tools/real6_calc_commands.h"
#include "tools/real6_calc_verbs.h"
#include "trigroups/real6/text.h"

namespace trigroups::calc {
namespace {

constexpr std::uint64_t kValueBytes = 6;

struct DumpRequest {
    ValueFormat format = real6::writeShortest;
    std::uint64_t offset = 0;
    std::uint64_t stride = kValueBytes;
    std::uint64_t count = std::numeric_limits<std::uint64_t>::max();
    std::string_view fileName = "-";
};

// Decimal digits only, at most what a file offset can hold.
std::optional<std::uint64_t> parseCount(std::string_view text) {
    constexpr auto kMost = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    if (text.empty()) {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    for (const char c : text) {
        const std::optional<std::uint32_t> digit = real6::digits::decimalValue(c);
        if (!digit || value > (kMost - *digit) / 10U) {
            return std::nullopt;
        }
        value = value * 10U + *digit;
    }
    return value;
}

ValueFormat formatNamed(std::string_view name) {
    const CalcVerb* const verb = verbNamed(name);
    return verb != nullptr ? verb->format : nullptr;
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

// The request, or the problem with the arguments.
struct ParsedRequest {
    DumpRequest request;
    std::string problem;
};

// The options that take a count, with the least each allows.
struct CountOption {
    std::string_view name;
    std::uint64_t DumpRequest::*field;
    std::uint64_t least;
    std::string_view takes;
};

constexpr std::array kCountOptions{
    CountOption{"--offset=", &DumpRequest::offset, 0, "a byte count"},
    CountOption{"--stride=", &DumpRequest::stride, kValueBytes, "a byte count of at least 6"},
    CountOption{"--count=", &DumpRequest::count, 0, "a number of values"},
};

// The problem with one option, or none.
std::string parseOption(std::string_view argument, DumpRequest& request) {
    constexpr std::string_view kFormat = "--format=";
    if (argument.substr(0, kFormat.size()) == kFormat) {
        const std::string_view name = argument.substr(kFormat.size());
        request.format = formatNamed(name);
        if (request.format == nullptr) {
            return "unknown format " + quoted(name) + ", not one of " + formatNames();
        }
        return {};
    }
    for (const CountOption& option : kCountOptions) {
        if (argument.substr(0, option.name.size()) != option.name) {
            continue;
        }
        const std::string_view text = argument.substr(option.name.size());
        const std::optional<std::uint64_t> value = parseCount(text);
        if (!value || *value < option.least) {
            return std::string(option.name.substr(0, option.name.size() - 1U)) + " takes " +
                   std::string(option.takes) + ", not " + quoted(text);
        }
        request.*option.field = *value;
        return {};
    }
    return "unknown option " + quoted(argument);
}

ParsedRequest parseDumpArguments(Arguments arguments) {
    ParsedRequest parsed;
    bool fileGiven = false;
    bool optionsEnded = false;
    for (const std::string_view argument : arguments) {
        if (!optionsEnded && argument == "--") {
            optionsEnded = true;
        } else if (optionsEnded || argument == "-" || argument.empty() || argument[0] != '-') {
            if (fileGiven) {
                parsed.problem = "takes one FILE";
                return parsed;
            }
            parsed.request.fileName = argument;
            fileGiven = true;
        } else {
            parsed.problem = parseOption(argument, parsed.request);
            if (!parsed.problem.empty()) {
                return parsed;
            }
        }
    }
    return parsed;
}

// Bits beside an exponent byte of 0, which every format but hex ignores.
bool hasJunkBits(Real6 value) {
    const real6::Bits bits = real6::loadBits(value);
    return real6::exponentOf(bits) == 0 && bits != 0;
}

// Writes the value's text in place and gives the end.
char* putFormatted(char* at, ValueFormat format, Real6 value) {
    return at + format(value, real6::TextArea(at, real6::kLongestText));
}

void writeValueLine(std::uint64_t offset, Real6 value, ValueFormat format, OutputStream& output) {
    // An offset, the hexadecimal digits, the value and " junk", with blanks between; each text
    // is given a whole area, though it fills less.
    constexpr std::size_t kLongestValueLine =
        20 + 1 + real6::kLongestText + 1 + real6::kLongestText + 6;
    char* const line = output.reserve(kLongestValueLine);
    char* at = real6::digits::writeDecimal(line, offset);
    *at++ = ' ';
    at = putFormatted(at, real6::writeHexBytes, value);
    *at++ = ' ';
    at = putFormatted(at, format, value);
    if (hasJunkBits(value)) {
        constexpr std::string_view kJunk = " junk";
        at = std::copy(kJunk.begin(), kJunk.end(), at);
    }
    *at++ = '\n';
    output.commit(at);
}

int dumpValues(const DumpRequest& request, int fd, OutputStream& output) {
    ByteReader input(fd);
    input.skip(request.offset);
    std::uint64_t offset = request.offset;
    for (std::uint64_t index = 0; index < request.count && output.error() == 0; ++index) {
        std::array<char, kValueBytes> bytes{};
        // After a failed skip the reader is at its end and reads nothing.
        const std::size_t got = input.read(bytes.data(), bytes.size());
        if (input.error() != 0) {
            reportReadError(request.fileName, input.error());
            return kStatusFailure;
        }
        if (got == 0) {
            break;
        }
        if (got < kValueBytes) {
            report(sourceName(request.fileName) + ": offset " + std::to_string(offset) +
                   ": a trailing fragment of " + std::to_string(got) + " byte" +
                   (got == 1 ? "" : "s") + ", not a six-byte value");
            return kStatusInvalid;
        }
        Real6 value;
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            value.bytes[i] = static_cast<std::uint8_t>(bytes[i]);
        }
        writeValueLine(offset, value, request.format, output);
        if (index + 1U < request.count) {
            input.skip(request.stride - kValueBytes);
        }
        offset += request.stride;
    }
    return kStatusSuccess;
}

}  // namespace

int runDump(Arguments arguments, OutputStream& output) {
    const ParsedRequest parsed = parseDumpArguments(arguments);
    if (!parsed.problem.empty()) {
        return usageError("dump", parsed.problem);
    }
    const int fd = openInput(parsed.request.fileName);
    if (fd < 0) {
        return kStatusFailure;
    }
    const int status = dumpValues(parsed.request, fd, output);
    if (fd != kStandardInput) {
        closeDescriptor(fd);
    }
    return status;
}

}  // namespace trigroups::calc
