/*
 * Builds the run-time error line in a fixed-size message: a small builder appends text, decimal
 * and hexadecimal pieces at a running length.
 */
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "console/detail/termination_steps.h"

namespace trigroups {
namespace {

class MessageBuilder {
  public:
    explicit MessageBuilder(RunErrorMessage& message) noexcept : message_(message) {}

    void text(std::string_view piece) noexcept {
        for (const char character : piece) {
            put(static_cast<std::uint8_t>(character));
        }
    }

    // Keeps leading zeros, so 7 gives 007; a byte is at most 255, so three digits suffice.
    void decimal3(std::uint8_t value) noexcept {
        put(static_cast<std::uint8_t>('0' + value / 100U));
        put(static_cast<std::uint8_t>('0' + value / 10U % 10U));
        put(static_cast<std::uint8_t>('0' + value % 10U));
    }

    // Takes four bits at a time from the top, with shifts 12, 8, 4 and 0: 0x1A2F gives 1A2F.
    void hex4(std::uint16_t value) noexcept {
        constexpr std::string_view kDigits = "0123456789ABCDEF";
        for (std::uint32_t shift = 16U; shift > 0U;) {
            shift -= 4U;
            put(static_cast<std::uint8_t>(kDigits[(std::uint32_t{value} >> shift) & 0xFU]));
        }
    }

  private:
    // A byte that no longer fits is dropped, so a piece that is too long is cut off at the
    // message's end.
    void put(std::uint8_t byte) noexcept {
        if (length_ < message_.size()) {
            message_[length_] = byte;
            ++length_;
        }
    }

    RunErrorMessage& message_;
    std::size_t length_ = 0;
};

}  // namespace

RunErrorMessage formatRunErrorMessage(std::uint16_t code, ErrorLocation where) noexcept {
    RunErrorMessage message{};
    MessageBuilder builder(message);
    builder.text("Runtime error ");
    // Only the low byte is shown: code 456 (0x1C8) prints as 200.
    builder.decimal3(static_cast<std::uint8_t>(code & 0xFFU));
    builder.text(" at ");
    builder.hex4(where.unit);
    builder.text(":");
    builder.hex4(where.offset);
    builder.text(".\r\n");
    return message;
}

}  // namespace trigroups
