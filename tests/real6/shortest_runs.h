// Where the shortest decimals are hardest, and a check of every value there spread over the
// cores: runs of consecutive magnitudes at the smallest and the largest exponent and around
// each power of ten in range, where the number of digits changes. Also the shortest text read
// back into its digits, and the form it must take.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/real6/shortest_oracle.h"
#include "tests/support/for_each_slot.h"
#include "tests/support/real6_exact.h"

namespace trigroups::oracle {

inline constexpr std::uint64_t kSmallestCount = std::uint64_t{1} << 39U;
inline constexpr std::uint64_t kLargestCount = (std::uint64_t{255} << 39U) | kExactFractionMask;

// The magnitude count of the Real6 nearest to 10^tens, found by bisection with exact compares.
inline std::uint64_t countNearestPowerOfTen(std::int32_t tens) {
    std::uint64_t below = kSmallestCount;
    std::uint64_t above = kLargestCount;
    while (above - below > 1U) {
        const std::uint64_t middle = below + (above - below) / 2U;
        const Real6 value = fromMagnitudeCount(middle, false);
        const Interval at = intervalOf(value);
        if (compareDecimalWithDyadic(1, tens, at.significand, at.power) >= 0) {
            below = middle;
        } else {
            above = middle;
        }
    }
    return below;
}

struct Run {
    std::uint64_t firstCount;
    std::uint64_t length;
};

// The runs of `length` magnitudes: from the smallest, up to the largest, and centred on the
// nearest value to each power of ten from 10^-38 to 10^38.
inline std::vector<Run> hardestRuns(std::uint64_t length) {
    std::vector<Run> runs{{kSmallestCount, length}, {kLargestCount - length + 1U, length}};
    for (std::int32_t tens = -38; tens <= 38; ++tens) {
        runs.push_back(Run{countNearestPowerOfTen(tens) - length / 2U, length});
    }
    return runs;
}

struct RunFailures {
    std::uint64_t count = 0;
    std::uint64_t checked = 0;
    std::uint64_t firstCount = 0;
    std::string firstProblem;
};

// check(magnitude count) gives a problem, or nothing; the runs are dealt out in slices to one
// thread per core.
inline RunFailures checkRuns(const std::vector<Run>& runs,
                             const std::function<std::string(std::uint64_t)>& check) {
    constexpr std::uint64_t kSlice = std::uint64_t{1} << 14U;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> slices;
    for (const Run& run : runs) {
        for (std::uint64_t at = 0; at < run.length; at += kSlice) {
            slices.emplace_back(run.firstCount + at, std::min(kSlice, run.length - at));
        }
    }
    const std::vector<RunFailures> failures = forEachSlot<RunFailures>(
        static_cast<std::int32_t>(slices.size()), [&](std::int32_t slice, RunFailures& mine) {
            const auto [first, length] = slices[static_cast<std::size_t>(slice)];
            for (std::uint64_t count = first; count < first + length; ++count) {
                std::string problem = check(count);
                ++mine.checked;
                if (!problem.empty() && mine.count++ == 0) {
                    mine.firstCount = count;
                    mine.firstProblem = std::move(problem);
                }
            }
        });
    RunFailures total;
    for (const RunFailures& f : failures) {
        if (f.count != 0 && total.count == 0) {
            total.firstCount = f.firstCount;
            total.firstProblem = f.firstProblem;
        }
        total.count += f.count;
        total.checked += f.checked;
    }
    return total;
}

// A decimal digits * 10^tens, digits without trailing zeros.
struct ParsedDecimal {
    bool negative = false;
    std::uint64_t digits = 0;
    std::int32_t tens = 0;
};

// "[-]ddd[.ddd][e(+|-)nn]" read back; nothing for any other text.
inline std::optional<ParsedDecimal> parseDecimal(std::string_view text) {
    ParsedDecimal parsed;
    if (!text.empty() && text.front() == '-') {
        parsed.negative = true;
        text.remove_prefix(1);
    }
    bool seenPoint = false;
    bool seenDigit = false;
    std::size_t at = 0;
    for (; at < text.size() && text[at] != 'e'; ++at) {
        const char c = text[at];
        if (c == '.' && !seenPoint) {
            seenPoint = true;
            continue;
        }
        if (c < '0' || c > '9' || parsed.digits > UINT64_MAX / 100U) {
            return std::nullopt;
        }
        seenDigit = true;
        parsed.digits = parsed.digits * 10U + static_cast<std::uint64_t>(c - '0');
        parsed.tens -= seenPoint ? 1 : 0;
    }
    if (!seenDigit) {
        return std::nullopt;
    }
    if (at < text.size()) {
        const std::string_view exponent = text.substr(at + 1);
        if (exponent.size() < 2 || (exponent[0] != '+' && exponent[0] != '-')) {
            return std::nullopt;
        }
        std::int32_t magnitude = 0;
        for (const char c : exponent.substr(1)) {
            if (c < '0' || c > '9' || magnitude > 1000) {
                return std::nullopt;
            }
            magnitude = magnitude * 10 + (c - '0');
        }
        parsed.tens += exponent[0] == '-' ? -magnitude : magnitude;
    }
    while (parsed.digits != 0 && parsed.digits % 10U == 0) {
        parsed.digits /= 10U;
        ++parsed.tens;
    }
    return parsed;
}

// The one text of a decimal: plain for scientific exponents -5 to 15, d.ddde(+|-)n outside.
inline std::string canonicalText(const ParsedDecimal& decimal) {
    const std::string digits = std::to_string(decimal.digits);
    const std::int32_t size = static_cast<std::int32_t>(digits.size());
    const std::int32_t scientific = decimal.tens + size - 1;
    std::string text = decimal.negative ? "-" : "";
    if (scientific < -5 || scientific > 15) {
        text += digits.substr(0, 1);
        if (size > 1) {
            text += "." + digits.substr(1);
        }
        text += (scientific < 0 ? "e-" : "e+") + std::to_string(std::abs(scientific));
    } else if (decimal.tens >= 0) {
        text += digits + std::string(static_cast<std::size_t>(decimal.tens), '0');
    } else if (scientific >= 0) {
        const std::size_t whole = static_cast<std::size_t>(scientific) + 1U;
        text += digits.substr(0, whole) + "." + digits.substr(whole);
    } else {
        text += "0." + std::string(static_cast<std::size_t>(-scientific - 1), '0') + digits;
    }
    return text;
}

}  // namespace trigroups::oracle
