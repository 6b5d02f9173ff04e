// The bytes of a Python buffer and where six-byte values lie in them: the checks that decode,
// encode_into and Real6's constructor make before they touch a byte.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "python/real6_python.h"

namespace trigroups::python {

inline constexpr std::size_t kValueBytes = 6;

// A Python object's memory (bytes, bytearray, memoryview, a numpy array, an mmap, anything
// with the buffer protocol) held as bytes for the view's life; while it is held, the object
// can be neither resized nor closed. The memory must be C-contiguous and is then read as its
// bytes in order, whatever the buffer's shape and item type; any other raises ValueError.
// A writable view of a read-only buffer raises TypeError.
class BufferView {
  public:
    enum class Access : std::uint8_t { read, write };

    BufferView(py::handle object, Access access);
    ~BufferView();
    BufferView(const BufferView&) = delete;
    BufferView& operator=(const BufferView&) = delete;
    BufferView(BufferView&&) = delete;
    BufferView& operator=(BufferView&&) = delete;

    [[nodiscard]] std::span<std::uint8_t> bytes() const noexcept;

  private:
    Py_buffer view_{};
};

// Values at offset, offset + stride, ... : count of them, each of six bytes inside the buffer.
struct ValueLayout {
    std::size_t offset;
    std::size_t stride;
    std::size_t count;
};

// decode's values in a buffer of size bytes, from its arguments: offset from 0 to size,
// stride at least 6, and count -1 (every value that starts in the buffer) or the number
// wanted. ValueError for any other, for a value cut short by the end of the buffer (naming
// its offset), and for a count beyond what the buffer holds; TypeError for an argument that
// is not an integer.
ValueLayout decodeLayout(std::size_t size, py::handle offset, py::handle stride, py::handle count);

// encode_into's count values in a buffer of size bytes: the same checks, and ValueError when
// the buffer cannot hold them all.
ValueLayout encodeLayout(std::size_t size, py::handle offset, py::handle stride, std::size_t count);

}  // namespace trigroups::python
