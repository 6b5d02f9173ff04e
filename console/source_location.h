// The call-site location that error locations are made from: std::source_location where the
// standard library has it; a stand-in with the same members for clang 14 over libstdc++ 12
// (the fuzzing build), whose <source_location> is empty.
#pragma once

#include <cstdint>
#include <source_location>

namespace trigroups {

#if defined(__cpp_lib_source_location)
using SourceLocation = std::source_location;
#else
class SourceLocation {
  public:
    // Evaluated at the caller when used as a default argument, like the standard one.
    static constexpr SourceLocation current(const char* file = __builtin_FILE(),
                                            std::uint_least32_t line = __builtin_LINE()) noexcept {
        return SourceLocation{file, line};
    }

    constexpr const char* file_name() const noexcept { return file_; }
    constexpr std::uint_least32_t line() const noexcept { return line_; }

  private:
    constexpr SourceLocation(const char* file, std::uint_least32_t line) noexcept
        : file_(file), line_(line) {}

    const char* file_;
    std::uint_least32_t line_;
};
#endif

}  // namespace trigroups
