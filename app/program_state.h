// The program's variables, in one record for the whole run, and the integer rules they follow.
#pragma once

#include <cstdint>

#include "real6/real6.h"

namespace trigroups {

struct ProgramState {
    std::int32_t runningSum = 0;
    std::int32_t termCount = 0;
    std::int32_t termIndex = 0;
    std::int32_t trialDivisor = 0;
    std::int32_t divisorThreshold = 0;
    std::int32_t divisorCount = 0;
    std::int32_t position = 0;
    Real6 qualifyingSum{};
    Real6 evenSum{};
};

// The program's counters are 32-bit two's complement and wrap on overflow without a test.
constexpr std::int32_t wrappingAdd(std::int32_t a, std::int32_t b) noexcept {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

constexpr std::int32_t wrappingSubtract(std::int32_t a, std::int32_t b) noexcept {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

}  // namespace trigroups
