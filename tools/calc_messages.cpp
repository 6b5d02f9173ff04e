/*
 * Turns names, input words and error numbers into message text and sends finished messages to
 * standard error. There are two ways of escaping: escaped, which quoted uses, lets through only
 * printable ASCII without the backslash, while escapedName, which sourceName and lineLocation use,
 * also keeps backslashes and well-formed UTF-8. report escapes nothing itself, so input has to go
 * through one of these before it becomes part of a message.
 */
#include "tools/calc_messages.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "real6/real6_text_digits.h"
#include "tools/calc_streams.h"
#include "tools/calc_utf8.h"

namespace trigroups::calc {

namespace {

void appendEscape(std::string& out, char c) {
    // Unsigned, because a negative char would give a wrong table index.
    const auto byte = static_cast<unsigned char>(c);
    out += "\\x";
    out += real6::digits::kUpperHex[byte >> 4U];
    out += real6::digits::kUpperHex[byte & 0xFU];
}

// The length of the well-formed UTF-8 sequence of a character above U+009F at the start of
// text, 0 when there is none: no overlong form, no UTF-16 half, nothing above U+10FFFF.
std::size_t printableSequence(std::string_view text) {
    // The text must not be empty. Its size is compared with the length below before the
    // continuation bytes are read.
    const auto lead = static_cast<unsigned char>(text[0]);
    const std::size_t length = utf8SequenceLength(lead);
    if (length < 2 || text.size() < length ||
        !std::all_of(text.begin() + 1, text.begin() + static_cast<std::ptrdiff_t>(length),
                     isUtf8Continuation)) {
        return 0;
    }
    const auto second = static_cast<unsigned char>(text[1]);
    // The lead byte alone does not settle these cases: E0 9F BF would be U+07FF in overlong form
    // and ED A0 80 the UTF-16 half U+D800, so both give 0.
    const bool wellFormed = (lead != 0xC2U || second >= 0xA0U) &&  // not a C1 control
                            (lead != 0xE0U || second >= 0xA0U) &&
                            (lead != 0xEDU || second < 0xA0U) &&
                            (lead != 0xF0U || second >= 0x90U) && (lead != 0xF4U || second < 0x90U);
    return wellFormed ? length : 0;
}

}  // namespace

std::string escaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // Escaping the backslash keeps the result unambiguous: a typed \x41 comes out as \x5Cx41.
        if (byte >= 0x20U && byte < 0x7FU && c != '\\') {
            out += c;
        } else {
            appendEscape(out, c);
        }
    }
    return out;
}

std::string escapedName(std::string_view name) {
    if (name.empty()) {
        return "''";  // else the message would begin with a bare colon
    }
    std::string out;
    out.reserve(name.size());
    while (!name.empty()) {
        const auto byte = static_cast<unsigned char>(name[0]);
        std::size_t length = byte >= 0x20U && byte < 0x7FU ? 1 : 0;
        if (byte >= 0x80U) {
            length = printableSequence(name);
        }
        // Just one byte is consumed here, so the scan resumes right after a bad lead byte: the
        // bytes C3 41 give \xC3A.
        if (length == 0) {
            appendEscape(out, name[0]);
            length = 1;
        } else {
            out += name.substr(0, length);
        }
        name.remove_prefix(length);
    }
    return out;
}

std::string quoted(std::string_view word) {
    const bool cut = word.size() > kMostQuotedBytes;
    // The cut counts bytes before escaping, so up to 160 characters can stand between the quotes.
    // It may split a UTF-8 character, which does not matter as escaped writes such bytes one by
    // one.
    return "'" + escaped(word.substr(0, kMostQuotedBytes)) + (cut ? "\u2026'" : "'");
}

std::string sourceName(std::string_view fileName) {
    return fileName == "-" ? std::string("<stdin>") : escapedName(fileName);
}

std::string lineLocation(std::string_view fileName, std::uint64_t lineNumber) {
    return sourceName(fileName) + ":" + std::to_string(lineNumber);
}

std::string systemErrorText(int error) {
    // Copied into a string at once, since a later strerror call may overwrite its text.
    return std::strerror(error);
}

void report(std::string_view message) {
    // Joined first, so that one call carries the whole line.
    std::string line = "real6-calc: ";
    line += message;
    line += '\n';
    writeToStandardError(line);
}

}  // namespace trigroups::calc
