/*
 * Switches the three standard C streams to binary mode through their descriptors, ignoring a
 * failure to do so.
 */
#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <initializer_list>

#include "tools/binary_streams.h"

namespace trigroups::calc {

void useBinaryStandardStreams() noexcept {
    for (std::FILE* stream : {stdin, stdout, stderr}) {
        static_cast<void>(_setmode(_fileno(stream), _O_BINARY));
    }
}

}  // namespace trigroups::calc
