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

// A file name as the user wrote it, a Windows path's backslashes and any UTF-8 character
// included, with only what a terminal would act on as \xHH: control bytes (0 to 31, 127, and
// U+0080 to U+009F as UTF-8) and every byte of a sequence that is not UTF-8; an empty name as
// ''.
std::string escapedName(std::string_view name);

// "FILE:LINE" for a named file (escapedName), "<stdin>:LINE" for standard input.
std::string lineLocation(std::string_view fileName, std::uint64_t lineNumber);

// The name in messages of the file read: FILE (escapedName), or <stdin> for "-".
std::string sourceName(std::string_view fileName);

// The OS's text for an errno.
std::string systemErrorText(int error);

// "real6-calc: message" and a line feed, to standard error.
void report(std::string_view message);

}  // namespace trigroups::calc
