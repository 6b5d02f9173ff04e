// The buffered text streams over standard input and standard output: integer tokens and
// line skipping on the reader, fields and line ends on the writer. Failures are recorded in
// IoResult and make every later read or write inert until checkIo ends the run.
#pragma once

#include <cstdint>
#include <string_view>

#include "console/detail/stream_record.h"

namespace trigroups {

class ConsoleReader {
  public:
    // Binds the reader to standard input; makes no OS call.
    void open() noexcept;
    // Reads one integer token; 0 when nothing valid was read.
    std::int32_t readInt32() noexcept;
    // Discards input up to and including the next line end (13, or 13 10).
    void skipLine() noexcept;
    // Drops unread input; standard input stays open.
    void close() noexcept;

    const StreamRecord& record() const noexcept { return record_; }

  private:
    StreamRecord record_{};
};

class ConsoleWriter {
  public:
    // Binds the writer to standard output and asks once whether it is a character device.
    void open() noexcept;
    void writeText(std::string_view text, std::int16_t width) noexcept;
    void writeInt32(std::int32_t value, std::int16_t width) noexcept;
    // Places count blanks.
    void writePadding(std::uint16_t count) noexcept;
    // Places the bytes; false when it did not run (a code pending, or not open for output).
    bool writeBytes(const std::uint8_t* bytes, std::uint16_t count) noexcept;
    // The field rule: blanks on the left up to the width, then the whole text.
    void writeField(const std::uint8_t* text, std::uint16_t length, std::int16_t width) noexcept;
    // Writes 13 10 and, on a character device, hands the buffer over.
    void endLine() noexcept;
    // Ends a statement without a line end; on a character device, hands the buffer over.
    void endWrite() noexcept;
    // Hands the rest of the buffer over, even with a code pending; standard output stays open.
    void close() noexcept;

    const StreamRecord& record() const noexcept { return record_; }

  private:
    StreamRecord record_{};
};

// The process-wide streams, opened by start-up.
ConsoleReader& consoleReader() noexcept;
ConsoleWriter& consoleWriter() noexcept;

// The pending I/O code shared by both streams; 0 when none.
std::uint16_t ioResult() noexcept;

}  // namespace trigroups
