// real6-calc's standard streams, straight over the OS's read and write (calc_system.h): fixed
// buffers, so that memory does not grow with the input, and every failure kept as its errno,
// so that the run can end with it instead of passing for a success.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "tools/calc_system.h"

namespace trigroups::calc {

inline constexpr int kStandardInput = 0;
inline constexpr int kStandardOutput = 1;
inline constexpr int kStandardError = 2;

// The bytes of one message to standard error, in one write where the OS allows; a failure
// there has nowhere to be reported.
void writeToStandardError(std::string_view bytes);

class OutputStream {
  public:
    explicit OutputStream(int fd) : fd_(fd) {}

    void write(std::string_view bytes);
    void put(char c) {
        if (used_ == buffer_.size()) {
            flush();
        }
        buffer_[used_++] = c;
    }
    // Room for count bytes (at most the buffer's size) to be written in place, then handed
    // over by commit with the end of what was written.
    char* reserve(std::size_t count) {
        if (count > buffer_.size() - used_) {
            flush();
        }
        return buffer_.data() + used_;
    }
    void commit(const char* end) { used_ = static_cast<std::size_t>(end - buffer_.data()); }
    // Hands the buffer to the OS; false once any write has failed. After a failure the stream
    // takes no more bytes.
    bool flush();
    // errno of the first failed write, 0 while none has failed.
    int error() const { return error_; }

  private:
    int fd_;
    int error_ = 0;
    std::size_t used_ = 0;
    std::array<char, std::size_t{1} << 16U> buffer_{};
};

// A line longer than this (the line feed aside) is not stored: it is reported and skipped.
inline constexpr std::size_t kLongestLine = 65536;

struct InputLine {
    enum class Kind : std::uint8_t { text, tooLong, end, readError };
    Kind kind;
    // The line without its line feed, for Kind::text; valid until the next call.
    std::string_view text;
};

// Lines of a descriptor in bounded memory. Before it waits for input it flushes the output
// stream it was given, so that whoever types a line sees the answers to the lines before.
class LineReader {
  public:
    LineReader(int fd, OutputStream* flushBeforeWaiting) : fd_(fd), output_(flushBeforeWaiting) {}

    InputLine next();
    std::uint64_t lineNumber() const { return lineNumber_; }
    // errno of the failed read, after Kind::readError.
    int error() const { return error_; }

  private:
    bool fill();
    InputLine skipRestOfLine();

    int fd_;
    OutputStream* output_;
    std::uint64_t lineNumber_ = 0;
    int error_ = 0;
    bool atEnd_ = false;
    std::size_t start_ = 0;
    std::size_t end_ = 0;
    // Room for a whole line and a read beyond it.
    std::array<char, kLongestLine + (std::size_t{1} << 16U)> buffer_{};
};

// Raw bytes of a descriptor, for values read whole.
class ByteReader {
  public:
    explicit ByteReader(int fd) : fd_(fd) {}

    // Up to count bytes (fewer only at the end or on a failure).
    std::size_t read(char* bytes, std::size_t count);
    // Passes over count bytes, or up to the end; a regular file is passed over by seeking.
    void skip(std::uint64_t count);
    int error() const { return error_; }

  private:
    bool fill();

    int fd_;
    int error_ = 0;
    bool atEnd_ = false;
    std::size_t start_ = 0;
    std::size_t end_ = 0;
    std::array<char, std::size_t{1} << 16U> buffer_{};
};

}  // namespace trigroups::calc
