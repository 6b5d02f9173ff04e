// Words from the input in real6-calc's messages on standard error: quoted short and with every
// byte that a terminal could act on escaped, so that no input can flood a message or reach the
// terminal as a control sequence.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace trigroups::calc {

inline constexpr std::size_t kMostQuotedBytes = 40;

// The bytes of text with each byte outside printable ASCII, and the backslash, as \xHH.
std::string escaped(std::string_view text);

// 'word': its first 40 bytes escaped, and "…" after them when the word is longer.
std::string quoted(std::string_view word);

}  // namespace trigroups::calc
