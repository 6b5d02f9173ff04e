#include "tools/binary_streams.h"

namespace trigroups::calc {

// POSIX streams carry bytes as they are.
void useBinaryStandardStreams() noexcept {}

}  // namespace trigroups::calc
