// The shape of UTF-8 that real6-calc's file names in messages and the Windows layer's
// conversions share.
#pragma once

#include <cstddef>

namespace trigroups::calc {

// The length of the UTF-8 sequence that starts with this byte, 0 for a byte that starts none.
constexpr std::size_t utf8SequenceLength(unsigned char lead) {
    return lead < 0x80U                    ? 1
           : lead >= 0xC2U && lead < 0xE0U ? 2
           : lead >= 0xE0U && lead < 0xF0U ? 3
           : lead >= 0xF0U && lead < 0xF5U ? 4
                                           : 0;
}

constexpr bool isUtf8Continuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0U) == 0x80U;
}

}  // namespace trigroups::calc
