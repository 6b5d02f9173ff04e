// A value, or the reason there is none: the one shape of every step of real6-calc that can fail
// on what the user gave it (an option, a line, an operand).
#pragma once

#include <optional>
#include <string>
#include <utility>

namespace trigroups::calc {

// Why a step gave no value, as the message says it (without the line's location).
struct Problem {
    std::string reason;
};

template <typename Value>
class [[nodiscard]] Outcome {
  public:
    // NOLINTNEXTLINE(google-explicit-constructor): a step returns its value as it is.
    Outcome(Value given) : value_(std::move(given)) {}
    // NOLINTNEXTLINE(google-explicit-constructor): and its problem as it is.
    Outcome(Problem problem) : problem_(std::move(problem.reason)) {}

    bool ok() const { return value_.has_value(); }
    // Only when ok().
    const Value& value() const { return *value_; }
    Value& value() { return *value_; }
    // Empty when ok().
    const std::string& problem() const { return problem_; }

  private:
    std::optional<Value> value_;
    std::string problem_;
};

}  // namespace trigroups::calc
