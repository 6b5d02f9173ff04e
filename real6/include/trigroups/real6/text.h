// Real6 as text and back. Every Real6 is a dyadic rational, so its decimal has finitely many
// digits, and the Real6 nearest to a decimal or a hexfloat is found exactly, with integers.
// Each text has a form that writes it into the caller's area without allocating, and one
// that returns it as a string.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "trigroups/real6/types.h"

namespace trigroups::real6 {

// The most characters that a text below has: the exact value of the smallest magnitudes with a
// sign, "-0." and 167 decimals.
inline constexpr std::size_t kLongestText = 170;

// Where a write... function puts its text: at the start, and it returns the length.
using TextArea = std::span<char, kLongestText>;

// The shortest decimal that parse reads back as x: of those with the fewest significant
// digits, the nearest to x, an even last digit taking a tie. Plain notation for decimal
// exponents from -5 to 15, "d.ddde+N" or "d.ddde-N" outside: "0.1" for 7D CD CC CC CC 4C,
// "1e+16", "1.701411834603e+38", "1e-6". An exponent byte of 0 gives "0".
std::size_t writeShortest(Real6 x, TextArea area) noexcept;
std::string toShortest(Real6 x);

// Every digit of x: "0.1000000000000227373675443232059478759765625" for 7D CD CC CC CC 4C,
// "3" for 82 00 00 00 00 40. An exponent byte of 0 gives "0".
std::size_t writeExact(Real6 x, TextArea area) noexcept;
std::string toExact(Real6 x);

// x exactly in C's %a form: the sign, "0x1", a point and the fraction's lower-case hexadecimal
// digits without trailing zeros (none when they are all 0), "p" and the binary exponent with
// its sign: "0x1.8p+1" for 3, "-0x1p-128". An exponent byte of 0 gives "0x0p+0".
std::size_t writeHexfloat(Real6 x, TextArea area) noexcept;
std::string toHexfloat(Real6 x);

// The six bytes as 12 upper-case hexadecimal digits, byte 0 first: "820000000040" for 3. Any
// bits beside an exponent byte of 0 are shown as they are.
std::size_t writeHexBytes(Real6 x, TextArea area) noexcept;
std::string toHexBytes(Real6 x);

// The bytes of 12 hexadecimal digits in either case, byte 0 first; nothing for another text.
std::optional<Real6> parseHexBytes(std::string_view text) noexcept;

// A text longer than this many digits is refused rather than worked through.
inline constexpr std::size_t kMostParsedDigits = 1000;

// The Real6 nearest to the number that text is, an exact half going away from zero; nothing
// when text is not a number. A number is a decimal, [sign] digits [. digits]
// [(e|E) [sign] digits] with digits on at least one side of the point ("12", "-1.5", ".5",
// "5.", "2.5e-3"), or a hexfloat, [sign] (0x|0X) hexdigits [. hexdigits] (p|P) [sign] digits,
// whose binary exponent is never left out ("0x1.8p+1"); at most kMostParsedDigits digits before
// the exponent, and nothing around it, blanks included. Error 205 when it rounds to 2^127 or
// more in magnitude, that is from (2 - 2^-40) * 2^126 on; zero below (1 - 2^-41) * 2^-128,
// where it would round below the smallest value; a negative zero is zero. What writeShortest,
// writeExact and writeHexfloat write reads back as the same value.
[[nodiscard]] std::optional<Real6Result> parse(std::string_view text) noexcept;

}  // namespace trigroups::real6
