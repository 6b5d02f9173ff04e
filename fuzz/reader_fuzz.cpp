// Fuzzes the console reader: arbitrary bytes, cut into OS reads (with reads that deliver
// nothing or fail in between) by the input itself, read with readInt32 and skipLine through
// the fake OS, and checked against a plain whole-buffer decoder of the same token rules.
//
// Input layout: byte 0 chooses the operations (bit set: skipLine, clear: readInt32), byte 1
// the mode (bit 0: standard input is a terminal); then records of a length byte and that
// many bytes. Length 0 is a read that delivers nothing, 255 a failed read whose error number
// is the next byte.
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "console/console_streams.h"
#include "console/detail/console_state.h"
#include "tests/support/fake_platform.h"

namespace {

using trigroups::consoleReader;
using trigroups::consoleState;
using trigroups::ConsoleState;
namespace fake = trigroups::fake;

constexpr std::size_t kOperations = 8;
constexpr std::size_t kTerminalChunk = 127;

// A read that delivers nothing, or fails, at a place in the whole input.
struct Break {
    std::size_t position;
    std::uint16_t code;  // 0: nothing delivered
};

// The token rules over the whole input at once, written without the reader's buffers.
class ReferenceReader {
  public:
    ReferenceReader(std::string data, std::vector<Break> breaks)
        : data_(std::move(data)), breaks_(std::move(breaks)) {}

    std::int32_t readInt32() {
        if (code_ != 0) {
            return 0;
        }
        std::string token;
        int byte = next();
        while (byte >= 0 && byte <= 32 && byte != 26) {
            ++position_;
            byte = next();
        }
        while (byte > 32 && token.size() < 32) {
            token.push_back(static_cast<char>(byte));
            ++position_;
            if (token.size() < 32) {
                byte = next();
            }
        }
        if (token.empty()) {
            return 0;
        }
        std::int32_t value = 0;
        if (!parse(token, value)) {
            code_ = 106;
            return 0;
        }
        return value;
    }

    void skipLine() {
        if (code_ != 0) {
            return;
        }
        for (int byte = next(); byte >= 0 && byte != 26; byte = next()) {
            ++position_;
            if (byte == 13) {
                if (next() == 10) {
                    ++position_;
                }
                return;
            }
        }
    }

    std::uint16_t code() const { return code_; }
    std::size_t position() const { return position_; }

  private:
    // The byte at the position, or -1 where a read delivers nothing (or fails) instead.
    int next() {
        if (breakIndex_ < breaks_.size() && breaks_[breakIndex_].position == position_) {
            const std::uint16_t code = breaks_[breakIndex_].code;
            ++breakIndex_;
            if (code != 0) {
                code_ = code;
            }
            return -1;
        }
        if (position_ >= data_.size()) {
            return -1;
        }
        return static_cast<unsigned char>(data_[position_]);
    }

    static bool parse(std::string token, std::int32_t& value) {
        bool negative = false;
        if (token[0] == '-' || token[0] == '+') {
            negative = token[0] == '-';
            token.erase(0, 1);
        }
        const bool hex = !token.empty() && token[0] == '$';
        if (hex) {
            token.erase(0, 1);
        }
        if (token.empty()) {
            return false;
        }
        const char* digits = hex ? "0123456789abcdefABCDEF" : "0123456789";
        if (token.find_first_not_of(digits) != std::string::npos) {
            return false;
        }
        const std::size_t first = token.find_first_not_of('0');
        const std::string significant = first == std::string::npos ? "" : token.substr(first);
        if (significant.size() > (hex ? 8U : 10U)) {
            return false;
        }
        const long long magnitude =
            significant.empty() ? 0 : std::strtoll(significant.c_str(), nullptr, hex ? 16 : 10);
        if (hex) {
            std::uint32_t pattern = static_cast<std::uint32_t>(magnitude);
            if (negative) {
                pattern = ~pattern + 1U;
            }
            std::memcpy(&value, &pattern, sizeof value);
            return true;
        }
        const long long signedValue = negative ? -magnitude : magnitude;
        if (signedValue < INT32_MIN || signedValue > INT32_MAX) {
            return false;
        }
        value = static_cast<std::int32_t>(signedValue);
        return true;
    }

    std::string data_;
    std::vector<Break> breaks_;
    std::size_t position_ = 0;
    std::size_t breakIndex_ = 0;
    std::uint16_t code_ = 0;
};

// A terminal's chunk that ends with 10 reaches the reader with 13 10 there.
std::string asTerminalDelivers(std::string chunk) {
    if (!chunk.empty() && chunk.back() == '\n') {
        chunk.back() = '\r';
        chunk.push_back('\n');
    }
    return chunk;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) {
        return 0;
    }
    const std::uint8_t operations = data[0];
    const bool terminal = (data[1] & 1U) != 0;

    fake::reset();
    consoleState() = ConsoleState{};
    fake::os().inputIsTerminal = terminal;

    // The script for the fake OS, and what the reader sees of it as one whole input.
    std::string whole;
    std::vector<Break> breaks;
    std::size_t offset = 2;
    while (offset < size) {
        const std::uint8_t length = data[offset++];
        if (length == 0) {
            fake::os().reads.push_back(fake::ReadStep{});
            breaks.push_back(Break{whole.size(), 0});
            continue;
        }
        if (length == 255) {
            const std::uint8_t error = offset < size ? data[offset++] : std::uint8_t{EIO};
            const std::uint16_t code = error == 0 ? std::uint16_t{EIO} : error;
            fake::os().reads.push_back(fake::ReadStep{"", error == 0 ? 256 : error});
            breaks.push_back(Break{whole.size(), code});
            continue;
        }
        const std::size_t available = std::min<std::size_t>(length, size - offset);
        std::string chunk(reinterpret_cast<const char*>(data + offset), available);
        offset += available;
        // A terminal is read 127 bytes at a time; cut the chunk as the reader will ask.
        const std::size_t piece = terminal ? kTerminalChunk : chunk.size();
        for (std::size_t start = 0; start < chunk.size(); start += piece) {
            const std::string part = chunk.substr(start, piece);
            fake::os().reads.push_back(fake::ReadStep{part});
            whole += terminal ? asTerminalDelivers(part) : part;
        }
    }

    consoleReader().open();
    ReferenceReader reference(whole, breaks);
    for (std::size_t i = 0; i < kOperations + 2; ++i) {
        const bool skip = i < kOperations ? ((operations >> i) & 1U) != 0 : i == kOperations;
        if (skip) {
            consoleReader().skipLine();
            reference.skipLine();
        } else if (consoleReader().readInt32() != reference.readInt32()) {
            std::abort();
        }
        if (trigroups::ioResult() != reference.code()) {
            std::abort();
        }
    }

    // Every byte consumed by one is consumed by the other.
    std::size_t notDelivered = 0;
    for (const fake::ReadStep& step : fake::os().reads) {
        notDelivered += terminal ? asTerminalDelivers(step.bytes).size() : step.bytes.size();
    }
    const trigroups::StreamRecord& record = consoleReader().record();
    const std::size_t unconsumed =
        notDelivered + static_cast<std::size_t>(record.bufferEnd - record.bufferPos);
    if (whole.size() - unconsumed != reference.position()) {
        std::abort();
    }
    return 0;
}
