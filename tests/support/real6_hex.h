// Six-byte reals written as hexadecimal byte lists in the tests, and printed that way when a
// test fails.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <string_view>

#include "real6/real6.h"

namespace trigroups {

// "81 FA 33 F3 04 35": byte 0 first; blanks are ignored. Aborts the test on a malformed text.
inline Real6 real6FromHex(std::string_view text) {
    Real6 x;
    std::size_t count = 0;
    std::uint32_t pending = 0;
    std::size_t digits = 0;
    for (const char c : text) {
        if (c == ' ') {
            continue;
        }
        std::uint32_t digit = 0;
        if (c >= '0' && c <= '9') {
            digit = static_cast<std::uint32_t>(c - '0');
        } else if (c >= 'A' && c <= 'F') {
            digit = static_cast<std::uint32_t>(c - 'A' + 10);
        } else {
            std::abort();
        }
        pending = pending * 16U + digit;
        if (++digits == 2) {
            if (count == 6) {
                std::abort();
            }
            x.bytes[count++] = static_cast<std::uint8_t>(pending);
            pending = 0;
            digits = 0;
        }
    }
    if (count != 6 || digits != 0) {
        std::abort();
    }
    return x;
}

// Beside the type, where GoogleTest looks for them.
namespace real6 {

inline void PrintTo(const Real6& x, std::ostream* out) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    for (std::size_t i = 0; i < 6; ++i) {
        if (i != 0) {
            *out << ' ';
        }
        *out << kDigits[x.bytes[i] >> 4U] << kDigits[x.bytes[i] & 0xFU];
    }
}

inline void PrintTo(const Real6Result& r, std::ostream* out) {
    if (r.error != 0) {
        *out << "error " << r.error;
        return;
    }
    PrintTo(r.value, out);
}

inline bool operator==(const Real6Result& a, const Real6Result& b) {
    return a.error == b.error && (a.error != 0 || a.value == b.value);
}

}  // namespace real6

}  // namespace trigroups
