/*
 * Buffers output and input over writeSome and readSome. In both readers start_ and end_ bound the
 * unread bytes, and fill fetches more; once it meets the end or a failure it sets atEnd_ and reads
 * no further, with error_ telling the two apart. LineReader keeps an unfinished line across a fill
 * by moving it to the front, while ByteReader refills only when its buffer is used up.
 * OutputStream keeps its first error and drops the bytes that follow.
 */
#include "tools/calc_streams.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace trigroups::calc {
namespace {

// Every byte, after short writes too; 0 or the errno.
int writeAll(int fd, const char* bytes, std::size_t count) {
    while (count > 0) {
        const std::int64_t written = writeSome(fd, bytes, count);
        if (written < 0) {
            return errno;
        }
        bytes += written;
        count -= static_cast<std::size_t>(written);
    }
    return 0;
}

}  // namespace

void writeToStandardError(std::string_view bytes) {
    static_cast<void>(writeAll(kStandardError, bytes.data(), bytes.size()));
}

void OutputStream::write(std::string_view bytes) {
    // Buffered bytes go out first to keep the order; a piece larger than the whole buffer then
    // bypasses it. One of exactly 65536 bytes still fits the emptied buffer.
    if (bytes.size() > buffer_.size() - used_) {
        flush();
        if (bytes.size() > buffer_.size()) {
            // The flush above may have failed, and writing on would leave a gap in the output.
            if (error_ == 0) {
                error_ = writeAll(fd_, bytes.data(), bytes.size());
            }
            return;
        }
    }
    std::memcpy(buffer_.data() + used_, bytes.data(), bytes.size());
    used_ += bytes.size();
}

bool OutputStream::flush() {
    if (error_ == 0 && used_ > 0) {
        error_ = writeAll(fd_, buffer_.data(), used_);
    }
    // Emptied after a failure too, so that put and reserve still find room.
    used_ = 0;
    return error_ == 0;
}

bool LineReader::fill() {
    if (atEnd_) {
        return false;
    }
    if (output_ != nullptr) {
        output_->flush();
    }
    // This makes room behind an unfinished line. It overwrites the text of the line returned
    // before, and next relies on the pending bytes starting at offset 0 afterwards.
    if (start_ > 0) {
        std::memmove(buffer_.data(), buffer_.data() + start_, end_ - start_);
        end_ -= start_;
        start_ = 0;
    }
    // The count must not be 0, as the result 0 would pass for the end. next calls with at most
    // kLongestLine bytes pending, which leaves 65536 free.
    const std::int64_t got = readSome(fd_, buffer_.data() + end_, buffer_.size() - end_);
    if (got <= 0) {
        atEnd_ = true;
        error_ = got < 0 ? errno : 0;
        return false;
    }
    end_ += static_cast<std::size_t>(got);
    return true;
}

InputLine LineReader::skipRestOfLine() {
    for (;;) {
        const char* const from = buffer_.data() + start_;
        const auto* const lineFeed =
            static_cast<const char*>(std::memchr(from, '\n', end_ - start_));
        if (lineFeed != nullptr) {
            start_ += static_cast<std::size_t>(lineFeed - from) + 1U;
            return InputLine{InputLine::Kind::tooLong, {}};
        }
        // The part held has no line feed and is dropped, so a line of any length passes through
        // the fixed buffer.
        start_ = end_ = 0;
        if (!fill()) {
            // A line cut off by the end of input still counts as too long; the following call then
            // gives Kind::end.
            return InputLine{error_ != 0 ? InputLine::Kind::readError : InputLine::Kind::tooLong,
                             {}};
        }
    }
}

InputLine LineReader::next() {
    // Where the search goes on, so that a line arriving in small pieces is not scanned from its
    // start each time.
    std::size_t searched = start_;
    for (;;) {
        const char* const from = buffer_.data() + searched;
        const auto* const lineFeed =
            static_cast<const char*>(std::memchr(from, '\n', end_ - searched));
        if (lineFeed != nullptr) {
            const std::size_t length = static_cast<std::size_t>(lineFeed - buffer_.data()) - start_;
            const std::string_view line(buffer_.data() + start_, length);
            start_ += length + 1U;
            ++lineNumber_;
            // A single read can bring the line feed from beyond the limit: 65000 bytes held and
            // 1000 more make 66000. Its end is known, so nothing is left to skip.
            if (length > kLongestLine) {
                return InputLine{InputLine::Kind::tooLong, {}};
            }
            return InputLine{InputLine::Kind::text, line};
        }
        // A line of exactly 65536 bytes passes this test and waits for its line feed.
        if (end_ - start_ > kLongestLine) {
            ++lineNumber_;
            return skipRestOfLine();
        }
        // After fill has moved the pending bytes to the front, their count is the offset of the
        // new ones.
        searched = end_ - start_;
        if (!fill()) {
            // An unfinished line before a failed read is not returned as text, since its rest is
            // unknown.
            if (error_ != 0) {
                return InputLine{InputLine::Kind::readError, {}};
            }
            if (end_ == start_) {
                return InputLine{InputLine::Kind::end, {}};
            }
            // A last line without a line feed.
            const std::string_view line(buffer_.data() + start_, end_ - start_);
            // Leaves nothing pending, so the next call gives Kind::end.
            start_ = end_;
            ++lineNumber_;
            return InputLine{InputLine::Kind::text, line};
        }
    }
}

bool ByteReader::fill() {
    if (atEnd_) {
        return false;
    }
    const std::int64_t got = readSome(fd_, buffer_.data(), buffer_.size());
    if (got <= 0) {
        atEnd_ = true;
        error_ = got < 0 ? errno : 0;
        return false;
    }
    start_ = 0;
    end_ = static_cast<std::size_t>(got);
    return true;
}

std::size_t ByteReader::read(char* bytes, std::size_t count) {
    std::size_t done = 0;
    while (done < count) {
        // A short count can mean the end or a failure; error() tells which.
        if (start_ == end_ && !fill()) {
            break;
        }
        const std::size_t taken = std::min(count - done, end_ - start_);
        std::memcpy(bytes + done, buffer_.data() + start_, taken);
        start_ += taken;
        done += taken;
    }
    return done;
}

void ByteReader::skip(std::uint64_t count) {
    // The descriptor already stands behind the buffered bytes, so these are used up first:
    // skipping 100000 with 65536 buffered seeks only 34464.
    const std::size_t buffered =
        static_cast<std::size_t>(std::min<std::uint64_t>(count, end_ - start_));
    start_ += buffered;
    count -= buffered;
    if (count == 0 || atEnd_) {
        return;
    }
    // Only the presence of a size matters, not its value: other kinds of input have to be read to
    // be passed over.
    if (regularFileSize(fd_)) {
        // Past the end is allowed, and the next read then finds the end. A seek fails only
        // beyond the largest offset that the file system holds, which is past the end too.
        if (!seekForward(fd_, count)) {
            atEnd_ = true;
        }
        return;
    }
    // Each fill starts at offset 0, so the bytes taken are also the new start_, and what is left
    // of the last block stays for read.
    while (count > 0 && fill()) {
        const std::size_t taken = static_cast<std::size_t>(std::min<std::uint64_t>(count, end_));
        start_ = taken;
        count -= taken;
    }
}

}  // namespace trigroups::calc
