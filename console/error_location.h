// The place of a failing call, as the run-time error message shows it.
#pragma once

#include <cstdint>

namespace trigroups {

// A unit and an offset that the caller names: the program gives each of its calls that can
// fail a fixed pair (app/error_sites.h), so that the same failing call prints the same pair
// on every run, whatever the code around it.
struct ErrorLocation {
    std::uint16_t unit;
    std::uint16_t offset;

    friend constexpr bool operator==(ErrorLocation, ErrorLocation) noexcept = default;
};

}  // namespace trigroups
