/*
 * Puts bytes or blanks into the writer's buffer and passes the buffer to the stream's transferHook
 * when it fills. Both writes go through readyForOutput, which turns them away while an I/O code is
 * pending or the stream is not in output mode, and then share placeInBuffer, differing only in how
 * a piece is filled.
 */
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "console/console_streams.h"
#include "console/detail/console_state.h"

namespace trigroups {
namespace {

constexpr std::uint8_t kBlank = 32;

bool readyForOutput(StreamRecord& stream) noexcept {
    if (ioResult() != 0) {
        return false;
    }
    if (stream.mode != StreamMode::output) {
        storeIoResult(kErrorNotOpenForOutput);
        return false;
    }
    return true;
}

// Places count bytes from fill(destination, offset, n), handing the buffer over each time
// it becomes full. A failed hand-over does not stop the placing: the operation completes.
template <typename Fill>
void placeInBuffer(StreamRecord& stream, std::uint16_t count, Fill fill) noexcept {
    std::uint16_t placed = 0;
    while (placed < count) {
        // With a bufferSize of 128, bufferPos 120 and count 20, the pieces are 8 and 12 bytes. The
        // loop advances only if the hook makes room again, as the block writers do by resetting
        // bufferPos.
        const auto room = static_cast<std::uint16_t>(stream.bufferSize - stream.bufferPos);
        const std::uint16_t n = std::min(static_cast<std::uint16_t>(count - placed), room);
        fill(stream.buffer.data() + stream.bufferPos, placed, n);
        stream.bufferPos = static_cast<std::uint16_t>(stream.bufferPos + n);
        placed = static_cast<std::uint16_t>(placed + n);
        // Tested after the copy, so an exactly full buffer goes out at once.
        if (stream.bufferPos >= stream.bufferSize) {
            storeIoResult(stream.transferHook(stream));
        }
    }
}

}  // namespace

// True means that the bytes were placed; a failed hand-over shows only in the stored I/O code.
bool ConsoleWriter::writeBytes(const std::uint8_t* bytes, std::uint16_t count) noexcept {
    if (!readyForOutput(record_)) {
        return false;
    }
    placeInBuffer(record_, count,
                  [bytes](std::uint8_t* destination, std::uint16_t offset, std::uint16_t n) {
                      std::memcpy(destination, bytes + offset, n);
                  });
    return true;
}

void ConsoleWriter::writePadding(std::uint16_t count) noexcept {
    if (!readyForOutput(record_)) {
        return;
    }
    placeInBuffer(record_, count,
                  [](std::uint8_t* destination, std::uint16_t /*offset*/, std::uint16_t n) {
                      std::memset(destination, kBlank, n);
                  });
}

}  // namespace trigroups
