/*
 * Splits a line in one pass into views of the caller's text, which must outlive them, and stops
 * after kMostWords words whatever follows.
 */
#include "tools/calc_words.h"

namespace trigroups::calc {
namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

}  // namespace

LineWords splitLine(std::string_view line) {
    if (!line.empty() && line.back() == '\r') {
        line.remove_suffix(1);
    }
    LineWords words;
    std::size_t at = 0;
    while (at < line.size() && words.count < kMostWords) {
        while (at < line.size() && isBlank(line[at])) {
            ++at;
        }
        const std::size_t start = at;
        while (at < line.size() && !isBlank(line[at])) {
            ++at;
        }
        // Only trailing blanks were left, and they must not count as an empty word.
        if (at == start) {
            break;
        }
        words.items[words.count++] = line.substr(start, at - start);
    }
    return words;
}

}  // namespace trigroups::calc
