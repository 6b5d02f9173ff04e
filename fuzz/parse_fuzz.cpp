// Fuzzes parse: any text, taken apart once, must get from the fast path either nothing or the
// very value and error that the exact big-integer path gives, and parse must agree with them.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "real6/real6_parse.h"
#include "trigroups/real6.h"

namespace {

namespace detail = trigroups::real6::detail;

bool sameResult(const trigroups::real6::BitsResult& a,
                const trigroups::real6::BitsResult& b) noexcept {
    return a.error == b.error && (a.error != 0 || a.bits == b.bits);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): libFuzzer's bytes as text
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::optional<detail::NumberText> number = detail::takeNumber(text);
    const bool isNumber = trigroups::real6::parse(text).has_value();
    if (isNumber != number.has_value()) {
        std::abort();
    }
    if (!number || number->significantDigits == 0) {
        return 0;
    }
    const trigroups::real6::BitsResult exact = detail::nearestExactly(*number);
    if (const std::optional<trigroups::real6::BitsResult> fast = detail::nearestFast(*number)) {
        if (!sameResult(*fast, exact)) {
            std::abort();
        }
    }
    return 0;
}
