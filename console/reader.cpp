/*
 * Opens the console reader by filling its stream record with mode, handle and hooks, and closes it
 * through that record.
 */
#include "console/console_streams.h"
#include "console/detail/console_state.h"
#include "console/detail/stream_record.h"

namespace trigroups {

void ConsoleReader::open() noexcept {
    record_ = StreamRecord{};
    record_.mode = StreamMode::input;
    record_.handle = kStandardInput;
    record_.transferHook = readBlock;
    record_.flushHook = nullptr;
    record_.closeHook = closeHandle;
}

void ConsoleReader::close() noexcept {
    if (record_.mode != StreamMode::input) {
        storeIoResult(kErrorStreamNotOpen);
        return;
    }
    storeIoResult(record_.closeHook(record_));
    // Bytes still unread are dropped and the mode becomes closed, whatever code the close hook
    // returned.
    record_.bufferPos = 0;
    record_.bufferEnd = 0;
    record_.mode = StreamMode::closed;
}

}  // namespace trigroups
