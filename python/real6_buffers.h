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
// can be neither resized nor closed. C-contiguous memory is read as its bytes in order,
// whatever the buffer's shape and item type. A one-dimensional buffer of six-byte items
// apart from each other (a record array's field, records["value"]) is held from its first
// item to the end of its last, with the items' stride; any other raises ValueError. A
// writable view of a read-only buffer raises TypeError.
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
    // The distance between the items of a strided buffer of six-byte items, or 0 for
    // contiguous memory.
    [[nodiscard]] std::size_t itemStride() const noexcept;

  private:
    Py_buffer view_{};
    std::size_t size_ = 0;
    std::size_t itemStride_ = 0;
};

// Values at offset, offset + stride, ... : count of them, each of six bytes inside the buffer.
struct ValueLayout {
    std::size_t offset;
    std::size_t stride;
    std::size_t count;
};

// decode's values in the view's bytes, from its arguments: offset from 0 to size,
// stride at least 6, and count -1 (every value that starts in the buffer) or the number
// wanted. ValueError for any other, for a value cut short by the end of the buffer (naming
// its offset), and for a count beyond what the buffer holds; TypeError for an argument that
// is not an integer. A strided buffer's values are its items, and offset and stride must
// stay 0 and 6.
ValueLayout decodeLayout(const BufferView& view, py::handle offset, py::handle stride,
                         py::handle count);

// encode_into's count values in the view's bytes: the same checks, and ValueError when the
// buffer cannot hold them all.
ValueLayout encodeLayout(const BufferView& view, py::handle offset, py::handle stride,
                         std::size_t count);

}  // namespace trigroups::python
