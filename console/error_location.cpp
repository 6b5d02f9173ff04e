#include "console/error_location.h"

#include <cstdint>
#include <string_view>

#include "console/source_location.h"

namespace trigroups {
namespace {

constexpr std::uint32_t kFnvOffsetBasis = 2166136261U;
constexpr std::uint32_t kFnvPrime = 16777619U;

// The file's own name, without the directories, which differ between builds.
std::string_view baseName(std::string_view path) noexcept {
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string_view::npos ? path : path.substr(slash + 1U);
}

// 32-bit FNV-1a folded to 16 bits by xor of its halves.
std::uint16_t hash16(std::string_view text) noexcept {
    std::uint32_t hash = kFnvOffsetBasis;
    for (const char character : text) {
        hash ^= static_cast<std::uint8_t>(character);
        hash *= kFnvPrime;
    }
    return static_cast<std::uint16_t>((hash >> 16U) ^ (hash & 0xFFFFU));
}

}  // namespace

ErrorLocation ErrorLocation::at(SourceLocation where) noexcept {
    return ErrorLocation{hash16(baseName(where.file_name())),
                         static_cast<std::uint16_t>(where.line() & 0xFFFFU)};
}

}  // namespace trigroups
