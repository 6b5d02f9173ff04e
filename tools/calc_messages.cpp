#include "tools/calc_messages.h"

#include <cstring>

#include "real6/real6_text_digits.h"
#include "tools/calc_streams.h"

namespace trigroups::calc {

std::string escaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20U && byte < 0x7FU && c != '\\') {
            out += c;
            continue;
        }
        out += "\\x";
        out += real6::digits::kUpperHex[byte >> 4U];
        out += real6::digits::kUpperHex[byte & 0xFU];
    }
    return out;
}

std::string quoted(std::string_view word) {
    const bool cut = word.size() > kMostQuotedBytes;
    return "'" + escaped(word.substr(0, kMostQuotedBytes)) + (cut ? "\u2026'" : "'");
}

std::string sourceName(std::string_view fileName) {
    return fileName == "-" ? std::string("<stdin>") : escaped(fileName);
}

std::string lineLocation(std::string_view fileName, std::uint64_t lineNumber) {
    return sourceName(fileName) + ":" + std::to_string(lineNumber);
}

std::string systemErrorText(int error) {
    return std::strerror(error);
}

void report(std::string_view message) {
    std::string line = "real6-calc: ";
    line += message;
    line += '\n';
    writeToStandardError(line);
}

}  // namespace trigroups::calc
