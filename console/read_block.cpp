/*
 * Refills a stream's buffer with one platform read, turning a terminal's closing line feed into
 * carriage return and line feed before the new position and end are set.
 */
#include <algorithm>
#include <cstdint>

#include "console/detail/stream_record.h"
#include "console/detail/termination_steps.h"
#include "console/platform.h"

namespace trigroups {

namespace {
constexpr std::uint8_t kLineFeed = 10;
constexpr std::uint8_t kCarriageReturn = 13;
}  // namespace

// Works in place: 3 bytes ending in 10 become 4 ending in 13, 10, so the array must have room for
// one byte beyond count.
std::uint16_t translateTerminalLineEnd(std::uint8_t* chunk, std::uint16_t count) noexcept {
    if (count == 0 || chunk[count - 1U] != kLineFeed) {
        return count;
    }
    chunk[count - 1U] = kCarriageReturn;
    chunk[count] = kLineFeed;
    return static_cast<std::uint16_t>(count + 1U);
}

std::uint16_t readBlock(StreamRecord& stream) noexcept {
    const std::uint16_t size = std::min<std::uint16_t>(
        stream.bufferSize, static_cast<std::uint16_t>(stream.buffer.size()));
    // A terminal's chunk may grow by one byte in translation, so it is read one byte short.
    const bool terminal = platform::inputIsTerminal();
    const auto capacity = static_cast<std::uint16_t>(terminal ? size - 1U : size);

    const platform::Transfer result =
        platform::readInput(stream.handle, stream.buffer.data(), capacity);
    std::uint16_t delivered = result.error == 0 ? std::min(result.count, capacity) : 0;
    if (terminal) {
        delivered = translateTerminalLineEnd(stream.buffer.data(), delivered);
    }
    // Set after a failed read too: delivered is then 0, so a scan finds the buffer empty instead
    // of old bytes.
    stream.bufferPos = 0;
    stream.bufferEnd = delivered;

    actOnInterrupt();
    return result.error == 0 ? 0 : ioCodeFromOsError(result.error);
}

}  // namespace trigroups
