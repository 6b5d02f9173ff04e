/*
 * A close hook that reports success and leaves the record untouched.
 */
#include <cstdint>

#include "console/detail/stream_record.h"

namespace trigroups {

std::uint16_t closeHandle(StreamRecord& /*stream*/) noexcept {
    return 0;
}

}  // namespace trigroups
