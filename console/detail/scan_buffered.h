// The reading loop that readInt32 and skipLine share: it refills the reader's buffer as its
// scanner asks and stops at end of data. Internal to the console module.
#pragma once

#include "console/detail/console_state.h"
#include "console/detail/stream_record.h"

namespace trigroups {

inline constexpr std::uint8_t kBlankLimit = 32;  // bytes 0..32 are blanks, except 26
inline constexpr std::uint8_t kEndOfDataMark = 26;

// A scanner's consume(stream) takes bytes from bufferPos up to bufferEnd, moving bufferPos
// past each one it consumes; it returns true when it has finished, false when it has
// consumed every available byte and wants more. It keeps its phase between calls.
template <typename Scanner>
bool scanBuffered(StreamRecord& stream, Scanner& scanner) noexcept {
    if (ioResult() != 0) {
        return false;
    }
    if (stream.mode != StreamMode::input) {
        storeIoResult(kErrorNotOpenForInput);
        return false;
    }
    for (;;) {
        if (stream.bufferPos == stream.bufferEnd) {
            storeIoResult(stream.transferHook(stream));
            if (stream.bufferPos == stream.bufferEnd) {
                return true;  // end of data, or a failed read: the scanner keeps what it has
            }
        }
        if (scanner.consume(stream)) {
            return true;
        }
    }
}

}  // namespace trigroups
