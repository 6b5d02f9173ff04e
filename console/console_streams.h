// The buffered text streams over standard input and standard output.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace trigroups {

// (contract; the console module fills in the records)
class ConsoleReader;
class ConsoleWriter;

// The process-wide streams, opened by start-up.
ConsoleReader& consoleReader() noexcept;
ConsoleWriter& consoleWriter() noexcept;

}  // namespace trigroups
