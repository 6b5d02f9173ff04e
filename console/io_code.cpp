#include <cerrno>
#include <cstdint>

#include "console/detail/stream_record.h"

namespace trigroups {

std::uint16_t ioCodeFromOsError(std::int32_t osError) noexcept {
    // A code is the exit status modulo 256: one that reads as 0 there would report success.
    const auto code = static_cast<std::uint16_t>(static_cast<std::uint32_t>(osError) & 0xFFFFU);
    if ((code & 0xFFU) == 0) {
        return EIO;
    }
    return code;
}

}  // namespace trigroups
