// parse's steps, for parse itself and for the tests that hold its fast path against its exact
// one: the text taken apart (real6_parse.cpp), the fast path in 64- and 128-bit integers
// (real6_parse_fast.cpp), and the exact path in big integers (real6_parse_exact.cpp). Not
// installed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "real6/real6_layout.h"

namespace trigroups::real6::detail {

// How many leading significant digits NumberText keeps as an integer: the most decimal digits
// that a 64-bit integer always holds, and the most hexadecimal ones.
inline constexpr std::size_t kLeadingDecimalDigits = 19;
inline constexpr std::size_t kLeadingHexDigits = 16;

// A number's text taken apart: value = significand * 10^power for a decimal, * 2^power for a
// hexfloat, where significand is the digits of `digits` without the point, in the text's base.
struct NumberText {
    bool negative = false;
    bool hexadecimal = false;
    std::string_view digits;  // as written, the point included
    // The digits from the first that is not 0 on: the value lies in [b^(n-1), b^n) * b^power.
    std::size_t significantDigits = 0;
    std::int64_t power = 0;
    // The first kLeading...Digits significant digits as an integer, and whether a digit after
    // them is not 0.
    std::uint64_t leading = 0;
    bool droppedNonZero = false;
};

// The parts of a number's text, or nothing when text is not one (parse's forms).
std::optional<NumberText> takeNumber(std::string_view text) noexcept;

// For a decimal with a significant digit: zero or error 205 when it lies so far below the
// smallest value or beyond the largest that its number of digits and its power tell; nothing
// otherwise, and then its power of ten, with 19 digits kept, lies within -58..38.
std::optional<BitsResult> decimalBeyondRange(const NumberText& number) noexcept;

// For a number with a significant digit: the nearest value when 64- and 128-bit integers
// decide it, which they do for every hexfloat and for nearly every decimal; nothing otherwise.
std::optional<BitsResult> nearestFast(const NumberText& number) noexcept;

// For a number with a significant digit: the nearest value, by big-integer division.
BitsResult nearestExactly(const NumberText& number) noexcept;

}  // namespace trigroups::real6::detail
