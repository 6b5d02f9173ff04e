/*
 * Checks how a run ended: its status, its exact output and, for most failures, a fixed-layout
 * error message at the end. The status is compared first, then size and leading text, and only
 * then is the tail matched against the layout that the location lookup also uses.
 */
#include "tests/run/run_expectations.h"

#include <array>
#include <cstdio>

namespace trigroups::runs {
namespace {

bool isUpperHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
}

bool areUpperHex(std::string_view digits) {
    for (const char c : digits) {
        if (!isUpperHexDigit(c)) {
            return false;
        }
    }
    return true;
}

// In "Runtime error 201 at 0001:0A2F.\r\n" the code starts at 14, the location at 21, and
// "0001:0A2F" is 9 characters long.
constexpr std::size_t kCodeAt = 14;
constexpr std::size_t kUnitAt = 21;
constexpr std::size_t kLocationLength = 9;

}  // namespace

testing::AssertionResult isRunErrorMessage(std::string_view message, int code) {
    std::array<char, 4> digits{};
    // The mask limits the code to 255, so three digits and the terminator fit; 5 becomes "005".
    static_cast<void>(std::snprintf(digits.data(), digits.size(), "%03d", code & 0xFF));
    const bool wellFormed =
        message.size() == kMessageLength && message.substr(0, kCodeAt) == "Runtime error " &&
        message.substr(kCodeAt, 3) == digits.data() && message.substr(17, 4) == " at " &&
        areUpperHex(message.substr(kUnitAt, 4)) && message[25] == ':' &&
        areUpperHex(message.substr(26, 4)) && message.substr(30) == ".\r\n";
    if (wellFormed) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure()
           << "\"" << printable(message) << "\" is not the message for error " << digits.data();
}

testing::AssertionResult endedWith(const RunOutcome& outcome, std::string_view text, int status) {
    if (!outcome.exited || outcome.exitStatus != status) {
        return testing::AssertionFailure() << outcome << ", expected status " << status;
    }
    // Statuses 0 and 255 must come with the text alone; others need the message after it.
    const bool withMessage = status != 0 && status != 255;
    const std::size_t expectedSize = text.size() + (withMessage ? kMessageLength : 0);
    const std::string_view output = outcome.output;
    if (output.size() != expectedSize || output.substr(0, text.size()) != text) {
        return testing::AssertionFailure() << outcome << ", expected \"" << printable(text) << "\""
                                           << (withMessage ? " and the message" : "");
    }
    if (withMessage) {
        return isRunErrorMessage(output.substr(text.size()), status);
    }
    return testing::AssertionSuccess();
}

std::string errorLocation(const RunOutcome& outcome) {
    // Output too short for a message gives an empty string; otherwise the position is counted from
    // the end, whatever text comes before, without checking the layout.
    if (outcome.output.size() < kMessageLength) {
        return {};
    }
    return outcome.output.substr(outcome.output.size() - kMessageLength + kUnitAt, kLocationLength);
}

}  // namespace trigroups::runs
