#include <array>
#include <cstdint>
#include <span>

#include "console/console_streams.h"
#include "console/detail/console_state.h"
#include "console/detail/int32_text.h"
#include "console/detail/scan_buffered.h"

namespace trigroups {
namespace {

// Collects one token of at most kTokenCapacity bytes, skipping the blanks before it.
class TokenScanner {
  public:
    bool consume(StreamRecord& stream) noexcept {
        while (stream.bufferPos < stream.bufferEnd) {
            const std::uint8_t byte = stream.buffer[stream.bufferPos];
            if (length_ == 0) {
                if (byte == kEndOfDataMark) {
                    return true;  // never consumed: it ends every later scan too
                }
                ++stream.bufferPos;
                if (byte > kBlankLimit) {
                    store(byte);
                }
            } else {
                if (byte <= kBlankLimit) {
                    return true;  // the byte ending the token stays for the next operation
                }
                ++stream.bufferPos;
                store(byte);
            }
            if (length_ == kTokenCapacity) {
                return true;  // a longer run leaves its remainder for the next read
            }
        }
        return false;
    }

    std::span<const std::uint8_t> token() const noexcept {
        return std::span<const std::uint8_t>(token_.data(), length_);
    }

  private:
    void store(std::uint8_t byte) noexcept {
        token_[length_] = byte;
        ++length_;
    }

    std::array<std::uint8_t, kTokenCapacity> token_{};
    std::uint16_t length_ = 0;
};

}  // namespace

std::int32_t ConsoleReader::readInt32() noexcept {
    TokenScanner scanner;
    scanBuffered(record_, scanner);
    if (scanner.token().empty()) {
        return 0;  // end of data, the mark 26, or a pending code
    }
    const ParsedInt32 parsed = parseInt32(scanner.token());
    if (!parsed.valid) {
        storeIoResult(kErrorInvalidNumber);
        return 0;
    }
    return parsed.value;
}

}  // namespace trigroups
