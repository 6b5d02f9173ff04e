/*
 * Ends a write statement, handing the buffer over at once only where the stream has a flush hook.
 */
#include <array>
#include <cstdint>

#include "console/console_streams.h"
#include "console/detail/console_state.h"

namespace trigroups {

namespace {
constexpr std::array<std::uint8_t, 2> kLineEnd{13, 10};
}  // namespace

void ConsoleWriter::endLine() noexcept {
    // Flushing only after writeBytes ran keeps a pending code from being overwritten.
    if (writeBytes(kLineEnd.data(), kLineEnd.size()) && record_.flushHook != nullptr) {
        storeIoResult(record_.flushHook(record_));
    }
}

void ConsoleWriter::endWrite() noexcept {
    if (record_.flushHook != nullptr && ioResult() == 0) {
        storeIoResult(record_.flushHook(record_));
    }
}

}  // namespace trigroups
