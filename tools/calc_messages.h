// What real6-calc writes on standard error: "real6-calc: " and one line. Words from the input
// are quoted short and with every byte that a terminal could act on escaped, so that no input
// can flood the message or reach the terminal as a control sequence.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace trigroups::calc {

inline constexpr std::size_t kMostQuotedBytes = 40;

// The bytes of text with each byte outside printable ASCII, and the backslash, as \xHH.
std::string escaped(std::string_view text);

// 'word': its first 40 bytes escaped, and "…" after them when the word is longer.
std::string quoted(std::string_view word);

// "FILE:LINE" for a named file (escaped), "<stdin>:LINE" for standard input.
std::string lineLocation(std::string_view fileName, std::uint64_t lineNumber);

// The name in messages of the file read: FILE (escaped), or <stdin> for "-".
std::string sourceName(std::string_view fileName);

// The OS's text for an errno.
std::string systemErrorText(int error);

// "real6-calc: message" and a line feed, to standard error.
void report(std::string_view message);

}  // namespace trigroups::calc
