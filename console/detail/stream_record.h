// The stream record shared by the console reader and writer, and the hooks that move its
// buffer to and from the operating system.
#pragma once

#include <array>
#include <cstdint>

namespace trigroups {

inline constexpr std::uint16_t kStreamBufferSize = 128;
inline constexpr std::uint16_t kStreamNameCapacity = 79;

inline constexpr std::uint16_t kStandardInput = 0;
inline constexpr std::uint16_t kStandardOutput = 1;

// Codes the streams store in IoResult besides the OS's own numbers.
inline constexpr std::uint16_t kErrorShortWrite = 101;
inline constexpr std::uint16_t kErrorStreamNotOpen = 103;
inline constexpr std::uint16_t kErrorNotOpenForInput = 104;
inline constexpr std::uint16_t kErrorNotOpenForOutput = 105;
inline constexpr std::uint16_t kErrorInvalidNumber = 106;

enum class StreamMode : std::uint8_t { closed, input, output };

struct StreamRecord;

// A hook returns 0 for success, otherwise an error number.
using StreamHook = std::uint16_t (*)(StreamRecord& stream) noexcept;

struct StreamRecord {
    std::uint16_t handle = 0;
    StreamMode mode = StreamMode::closed;
    std::uint16_t bufferSize = kStreamBufferSize;
    std::uint16_t bufferPos = 0;
    std::uint16_t bufferEnd = 0;
    StreamHook transferHook = nullptr;
    StreamHook flushHook = nullptr;
    StreamHook closeHook = nullptr;
    std::array<std::uint8_t, kStreamNameCapacity + 1> name{};  // empty: the standard handle
    std::array<std::uint8_t, kStreamBufferSize> buffer{};
};

// Refills the buffer with one OS read.
std::uint16_t readBlock(StreamRecord& stream) noexcept;
// Hands the buffered bytes over; a short count is no failure on a character device.
std::uint16_t writeBlockDevice(StreamRecord& stream) noexcept;
// Hands the buffered bytes over; a short count gives 101.
std::uint16_t writeBlockFile(StreamRecord& stream) noexcept;
// The standard handles stay open: nothing to do.
std::uint16_t closeHandle(StreamRecord& stream) noexcept;

// The code an OS error number is reported as: unchanged, except that a number whose low
// 8 bits are 0 (it would end the run with status 0) becomes EIO.
std::uint16_t ioCodeFromOsError(std::int32_t osError) noexcept;

// A terminal ends a line with 10 alone; the reader recognises 13. A chunk that ends with 10
// gets 13 10 in its place. The buffer must hold count + 1 bytes. Returns the new count.
std::uint16_t translateTerminalLineEnd(std::uint8_t* chunk, std::uint16_t count) noexcept;

}  // namespace trigroups
