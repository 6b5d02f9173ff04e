#include <cstdint>

#include "console/platform.h"
#include "console/stream_record.h"
#include "console/termination.h"

namespace trigroups {
namespace {

struct HandOver {
    std::uint16_t given;
    platform::Transfer result;
};

// The buffered bytes are given up before the write, whatever its outcome.
HandOver handOverBuffer(StreamRecord& stream) noexcept {
    const std::uint16_t given = stream.bufferPos;
    stream.bufferPos = 0;
    if (given == 0) {
        return HandOver{0, platform::Transfer{0, 0}};  // nothing to write: no OS call
    }
    const platform::Transfer result =
        platform::writeOutput(stream.handle, stream.buffer.data(), given);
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
