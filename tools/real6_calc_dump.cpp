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
#include "tools/calc_options.h"
#include "tools/real6_calc_commands.h"
#include "tools/real6_calc_verbs.h"
#include "trigroups/real6/text.h"

namespace trigroups::calc {
namespace {

// The defaults dump all of standard input as adjacent values. The default count is 2^64 - 1, above
// the 2^63 - 1 that countOption accepts, and serves as no limit. fileName is a view, so the
// argument text must outlive the request.
struct DumpRequest {
    ValueFormat format = real6::writeShortest;
    std::uint64_t offset = 0;
    std::uint64_t stride = kValueBytes;
    std::uint64_t count = std::numeric_limits<std::uint64_t>::max();
    std::string_view fileName = "-";
};

// dumpRequest takes any name other than the first three for --count, so an option added here needs
// its own branch there.
constexpr std::array kDumpOptions{
    KnownOption{"--format", true},
    KnownOption{"--offset", true},
    KnownOption{"--stride", true},
    KnownOption{"--count", true},
};

// The request that the options give, or the problem with them.
Outcome<DumpRequest> dumpRequest(const CommandRequest& command) {
    DumpRequest request;
    request.fileName = command.operand.value_or("-");
    for (const GivenOption& option : command.line.options) {
        if (option.name == "--format") {
            const Outcome<ValueFormat> format = formatOption(option.value);
            if (!format.ok()) {
                return Problem{format.problem()};
            }
            request.format = format.value();
            continue;
        }
        // A stride below 6 is refused because dumpValues subtracts kValueBytes from it, which
        // would wrap around. An offset or count of 0 is accepted, and a count of 0 prints nothing.
        const bool isStride = option.name == "--stride";
        const Outcome<std::uint64_t> count =
            countOption(option, isStride ? kValueBytes : 0,
                        option.name == "--count" ? "a number of values" : "a byte count");
        if (!count.ok()) {
            return Problem{count.problem()};
        }
        std::uint64_t& field = isStride                    ? request.stride
                               : option.name == "--offset" ? request.offset
                                                           : request.count;
        field = count.value();
    }
    return request;
}

// Bits beside an exponent byte of 0, which every format but hex ignores.
bool hasJunkBits(Real6 value) {
    // Six zero bytes are a plain zero and give false; an exponent of 0 with just the sign bit set
    // gives true.
    const real6::Bits bits = real6::loadBits(value);
    return real6::exponentOf(bits) == 0 && bits != 0;
}

// Writes the value's text in place and gives the end.
char* putFormatted(char* at, ValueFormat format, Real6 value) {
    // The format returns the length it wrote. The caller must have kLongestText bytes free from
    // at, however short the text turns out.
    return at + format(value, real6::TextArea(at, real6::kLongestText));
}

void writeValueLine(std::uint64_t offset, Real6 value, ValueFormat format, OutputStream& output) {
    // An offset, the hexadecimal digits, the value and " junk", with blanks between; each text
    // is given a whole area, though it fills less.
    constexpr std::size_t kLongestValueLine =
        20 + 1 + real6::kLongestText + 1 + real6::kLongestText + 6;
    // The 20 holds the digits of the largest 64-bit offset, 18446744073709551615, and the 6 holds
    // " junk" and the line feed. A longer suffix or another column must be added to the sum, since
    // the writes below don't check for room.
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
    // The end pointer tells the output how much of the reserved room was filled.
    output.commit(at);
}

int dumpValues(const DumpRequest& request, int fd, OutputStream& output) {
    ByteReader input(fd);
    // The reader's position and offset move together from here: with an offset of 10 and a stride
    // of 8, values are read at 10, 18 and 26, with 2 bytes skipped between them.
    input.skip(request.offset);
    std::uint64_t offset = request.offset;
    for (std::uint64_t index = 0; index < request.count && output.error() == 0; ++index) {
        std::array<char, kValueBytes> bytes{};
        // After a failed skip the reader is at its end and reads nothing.
        const std::size_t got = input.read(bytes.data(), bytes.size());
        // Checked before the length, so that a read cut short by an error is not taken for the end
        // of the file or a trailing fragment.
        if (input.error() != 0) {
            reportReadError(request.fileName, input.error());
            return kStatusFailure;
        }
        if (got == 0) {
            break;
        }
        // A 14-byte file with the default stride gives lines for offsets 0 and 6, then 2 bytes at
        // offset 12 that end here. The lines already written stay in the output.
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
        // No gap is skipped after the last value asked for, so input beyond it is not needed and a
        // failure there cannot spoil a finished dump.
        if (index + 1U < request.count) {
            input.skip(request.stride - kValueBytes);
        }
        offset += request.stride;
    }
    return kStatusSuccess;
}

}  // namespace

int runDump(Arguments arguments, OutputStream& output) {
    const Outcome<CommandRequest> command = parseCommandArguments(arguments, kDumpOptions, "FILE");
    // Help is answered before the option values are examined, so --help works beside an unknown
    // format name.
    if (command.ok() && command.value().line.help) {
        writeHelp(output);
        return kStatusSuccess;
    }
    const Outcome<DumpRequest> request =
        command.ok() ? dumpRequest(command.value()) : Problem{command.problem()};
    if (!request.ok()) {
        return usageError("dump", request.problem());
    }
    // Opened only once the whole request is valid, and kept open by this object until dumpValues
    // has returned.
    const InputFile input(request.value().fileName);
    if (!input.opened()) {
        return kStatusFailure;
    }
    return dumpValues(request.value(), input.fd(), output);
}

}  // namespace trigroups::calc
