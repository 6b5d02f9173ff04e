// The words of an input line, the same for the line protocol and for pack: blanks (spaces and
// tabs) separate them, and a CR that ends the line, as a file written with CR LF line ends has
// it, is not part of the last.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

namespace trigroups::calc {

// One more word than any line takes, so that a line with too many is seen as such.
inline constexpr std::size_t kMostWords = 5;

struct LineWords {
    std::array<std::string_view, kMostWords> items{};
    std::size_t count = 0;  // kMostWords: that many or more

    std::span<const std::string_view> words() const { return std::span(items).first(count); }
};

LineWords splitLine(std::string_view line);

}  // namespace trigroups::calc
