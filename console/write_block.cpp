#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include "console/detail/stream_record.h"
#include "console/detail/termination_steps.h"
#include "console/platform.h"

namespace trigroups {
namespace {

struct HandOver {
    std::uint16_t given;
    platform::Transfer result;
};

// Puts back the bytes that a write cut short by the user's request did not take: the run
// ends at once as halt(255), and its close hands them over.
void keepUnwritten(StreamRecord& stream, std::uint16_t given, platform::Transfer result) noexcept {
    const std::uint16_t written = result.error == 0 ? std::min(result.count, given) : 0;
    const auto rest = static_cast<std::uint16_t>(given - written);
    std::memmove(stream.buffer.data(), stream.buffer.data() + written, rest);
    stream.bufferPos = rest;
}

// The buffered bytes are given up before the write, whatever its outcome, unless the user's
// request cut it short: the request is acted on only once the hand-over is over.
HandOver handOverBuffer(StreamRecord& stream) noexcept {
    const std::uint16_t given = stream.bufferPos;
    stream.bufferPos = 0;
    if (given == 0) {
        return HandOver{0, platform::Transfer{0, 0}};  // nothing to write: no OS call
    }
    const platform::Transfer result =
        platform::writeOutput(stream.handle, stream.buffer.data(), given);
    const bool cutShort = result.error == EINTR || (result.error == 0 && result.count < given);
    if (cutShort && interruptWillEndTheRun()) {
        keepUnwritten(stream, given, result);
    }
    actOnInterrupt();
    return HandOver{given, result};
}

}  // namespace

std::uint16_t writeBlockDevice(StreamRecord& stream) noexcept {
    const HandOver handOver = handOverBuffer(stream);
    return handOver.result.error == 0 ? 0 : ioCodeFromOsError(handOver.result.error);
}

std::uint16_t writeBlockFile(StreamRecord& stream) noexcept {
    const HandOver handOver = handOverBuffer(stream);
    if (handOver.result.error != 0) {
        return ioCodeFromOsError(handOver.result.error);
    }
    return handOver.result.count < handOver.given ? kErrorShortWrite : 0;
}

}  // namespace trigroups
