// The place of a failing call, as the run-time error message shows it.
#pragma once

#include <cstdint>

#include "console/source_location.h"

namespace trigroups {

// unit names the source file, offset its line. Both are fixed at build time, so a failing
// call prints the same pair on every run.
struct ErrorLocation {
    std::uint16_t unit;
    std::uint16_t offset;

    // unit: 16-bit FNV-1a of the file's base name (independent of the build directory);
    // offset: the low 16 bits of the line.
    static ErrorLocation at(SourceLocation where) noexcept;
};

}  // namespace trigroups
