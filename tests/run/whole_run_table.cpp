/*
 * Reads a text table of program runs, one to a line: a name, two quoted byte strings and a decimal
 * status, parted by single spaces. The line parser carries one index across the fields, and the
 * quote decoder moves it on as it reads. A file that does not open or a malformed line becomes a
 * placeholder run with status -1, a value no well-formed line can give, because the status field
 * takes digits alone.
 */
#include "tests/run/whole_run_table.h"

#include <cstddef>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

namespace trigroups::runs {
namespace {

int hexValue(char digit) {
    if (digit >= '0' && digit <= '9') {
        return digit - '0';
    }
    if (digit >= 'A' && digit <= 'F') {
        return digit - 'A' + 10;
    }
    if (digit >= 'a' && digit <= 'f') {
        return digit - 'a' + 10;
    }
    return -1;
}

// Reads the quoted text that starts at `at` and decodes its escapes; moves `at` past the
// closing quote.
std::optional<std::string> quotedBytes(std::string_view line, std::size_t& at) {
    if (at >= line.size() || line[at] != '"') {
        return std::nullopt;
    }
    std::string bytes;
    for (++at; at < line.size(); ++at) {
        const char c = line[at];
        if (c == '"') {
            // Leaves the index just after the quote, where parseLine expects the separating space.
            ++at;
            return bytes;
        }
        if (c != '\\') {
            bytes += c;
            continue;
        }
        if (++at >= line.size()) {
            return std::nullopt;
        }
        switch (line[at]) {
            case 'r':
                bytes += '\r';
                break;
            case 'n':
                bytes += '\n';
                break;
            case 't':
                bytes += '\t';
                break;
            case '\\':
                bytes += '\\';
                break;
            case '"':
                bytes += '"';
                break;
            case 'x': {
                // Testing at + 2 covers both digits at once, and the second is looked up just when
                // the first is valid. For \x1A the digits are 1 and 10, giving byte 1 * 16 + 10 =
                // 26.
                const int high = at + 2 < line.size() ? hexValue(line[at + 1]) : -1;
                const int low = high >= 0 ? hexValue(line[at + 2]) : -1;
                if (low < 0) {
                    return std::nullopt;
                }
                bytes += static_cast<char>(high * 16 + low);
                // Stops on the second digit, since the loop's own step moves past it.
                at += 2;
                break;
            }
            default:
                return std::nullopt;
        }
    }
    // The line ended before a closing quote.
    return std::nullopt;
}

std::optional<TableRun> parseLine(std::string_view line) {
    const std::size_t nameEnd = line.find(' ');
    if (nameEnd == std::string_view::npos || nameEnd == 0) {
        return std::nullopt;
    }
    TableRun run{std::string(line.substr(0, nameEnd)), "", "", -1};
    std::size_t at = nameEnd + 1;
    std::optional<std::string> input = quotedBytes(line, at);
    // The bounds test must come before line[at++]; the increment then leaves the index on the
    // opening quote of the output.
    if (!input || at >= line.size() || line[at++] != ' ') {
        return std::nullopt;
    }
    std::optional<std::string> output = quotedBytes(line, at);
    if (!output || at >= line.size() || line[at++] != ' ') {
        return std::nullopt;
    }
    const std::string_view status = line.substr(at);
    // Digits alone are accepted, so a sign, a trailing blank or a carriage return makes the line
    // malformed.
    if (status.empty() || status.find_first_not_of("0123456789") != std::string_view::npos) {
        return std::nullopt;
    }
    run.input = std::move(*input);
    run.output = std::move(*output);
    run.status = std::stoi(std::string(status));
    return run;
}

}  // namespace

void PrintTo(const TableRun& run, std::ostream* out) {
    *out << run.name;
}

std::vector<TableRun> readWholeRunTable(const std::string& path) {
    std::vector<TableRun> runs;
    std::ifstream table(path);
    if (!table) {
        // One run that cannot match stands in for the table, so the caller does not get an empty
        // list.
        runs.push_back(TableRun{"TableNotFound", "", "", -1});
        return runs;
    }
    int lineNumber = 0;
    for (std::string line; std::getline(table, line);) {
        // Counted before blank and # lines are skipped, so that BadLine3 is the third line of the
        // file itself.
        ++lineNumber;
        if (line.empty() || line[0] == '#') {
            continue;
        }
        std::optional<TableRun> run = parseLine(line);
        runs.push_back(run ? std::move(*run)
                           : TableRun{"BadLine" + std::to_string(lineNumber), "", "", -1});
    }
    return runs;
}

}  // namespace trigroups::runs
