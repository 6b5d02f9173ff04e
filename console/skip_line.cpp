/*
 * Skips the rest of an input line by running a small scanner over the buffered bytes. The scanner
 * keeps one flag between calls, so a 13 and 10 split over two buffers still count as one line end.
 */
#include <cstdint>

#include "console/console_streams.h"
#include "console/detail/scan_buffered.h"

namespace trigroups {
namespace {

constexpr std::uint8_t kCarriageReturn = 13;
constexpr std::uint8_t kLineFeed = 10;

// Consumes up to and including a 13, and a 10 right after it, even across a refill.
class LineScanner {
  public:
    bool consume(StreamRecord& stream) noexcept {
        while (stream.bufferPos < stream.bufferEnd) {
            const std::uint8_t byte = stream.buffer[stream.bufferPos];
            // In 13 10 65 the 10 is taken too; in 13 65 the 65 stays for the next read.
            if (afterCarriageReturn_) {
                if (byte == kLineFeed) {
                    ++stream.bufferPos;
                }
                return true;
            }
            // The mark is left unconsumed, so bufferPos still points at it afterwards.
            if (byte == kEndOfDataMark) {
                return true;
            }
            ++stream.bufferPos;
            afterCarriageReturn_ = byte == kCarriageReturn;
        }
        return false;
    }

  private:
    bool afterCarriageReturn_ = false;
};

}  // namespace

void ConsoleReader::skipLine() noexcept {
    LineScanner scanner;
    scanBuffered(record_, scanner);
}

}  // namespace trigroups
