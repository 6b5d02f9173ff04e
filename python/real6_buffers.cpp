// Buffers and the layout of their values (real6_buffers.h).
#include "python/real6_buffers.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <string>

namespace trigroups::python {
namespace {

// Whether the object has a buffer, when it has no writable one.
bool hasReadOnlyBuffer(py::handle object) {
    Py_buffer view{};
    if (PyObject_GetBuffer(object.ptr(), &view, PyBUF_SIMPLE) != 0) {
        PyErr_Clear();
        return false;
    }
    PyBuffer_Release(&view);
    return true;
}

}  // namespace

BufferView::BufferView(py::handle object, Access access) {
    const int flags = access == Access::write ? PyBUF_STRIDES | PyBUF_WRITABLE : PyBUF_STRIDES;
    if (PyObject_GetBuffer(object.ptr(), &view_, flags) != 0) {
        // Read-only, or no buffer at all, which the exporter's own error says.
        py::error_already_set refused;
        if (access == Access::write && hasReadOnlyBuffer(object)) {
            throw py::type_error("the buffer is read-only: a " +
                                 std::string(Py_TYPE(object.ptr())->tp_name) +
                                 " cannot be written into");
        }
        refused.restore();
        throw py::error_already_set();
    }
    size_ = static_cast<std::size_t>(view_.len);
    if (PyBuffer_IsContiguous(&view_, 'C') != 0) {
        return;
    }
    // Not contiguous, so at least two items and a stride that is not the item's size.
    if (view_.ndim == 1 && view_.itemsize == static_cast<Py_ssize_t>(kValueBytes) &&
        view_.strides[0] > static_cast<Py_ssize_t>(kValueBytes)) {
        itemStride_ = static_cast<std::size_t>(view_.strides[0]);
        size_ = (static_cast<std::size_t>(view_.shape[0]) - 1U) * itemStride_ + kValueBytes;
        return;
    }
    PyBuffer_Release(&view_);
    throw py::value_error(
        "the buffer is neither C-contiguous nor one dimension of six-byte items in order: pass "
        "the whole array, with offset and stride for where its values lie");
}

BufferView::~BufferView() {
    PyBuffer_Release(&view_);
}

std::span<std::uint8_t> BufferView::bytes() const noexcept {
    return {static_cast<std::uint8_t*>(view_.buf), size_};
}

std::size_t BufferView::itemStride() const noexcept {
    return itemStride_;
}

namespace {

// The integer an argument stands for (anything with __index__), or TypeError; beyond the
// range of 64 bits, the nearest end of it, which every check below then refuses.
std::int64_t integerArgument(py::handle argument, const char* name) {
    const py::object index = py::reinterpret_steal<py::object>(PyNumber_Index(argument.ptr()));
    if (!index) {
        PyErr_Clear();
        throw py::type_error(std::string(name) + " must be an integer, not " +
                             Py_TYPE(argument.ptr())->tp_name);
    }
    int overflow = 0;
    const long long value = PyLong_AsLongLongAndOverflow(index.ptr(), &overflow);
    if (overflow > 0) {
        return std::numeric_limits<std::int64_t>::max();
    }
    if (overflow < 0) {
        return std::numeric_limits<std::int64_t>::min();
    }
    return value;
}

std::string text(py::handle argument) {
    return py::str(argument).cast<std::string>();
}

std::string bytesText(std::size_t count) {
    return std::to_string(count) + (count == 1 ? " byte" : " bytes");
}

// offset and stride, checked against a buffer of size bytes.
ValueLayout placement(std::size_t size, py::handle offsetArgument, py::handle strideArgument) {
    const std::int64_t offset = integerArgument(offsetArgument, "offset");
    if (offset < 0) {
        throw py::value_error("offset must be 0 or more, not " + text(offsetArgument));
    }
    if (static_cast<std::uint64_t>(offset) > size) {
        throw py::value_error("offset " + text(offsetArgument) + " lies beyond the buffer's " +
                              bytesText(size));
    }
    const std::int64_t stride = integerArgument(strideArgument, "stride");
    if (stride < static_cast<std::int64_t>(kValueBytes)) {
        throw py::value_error("stride must be at least 6, a value's size, not " +
                              text(strideArgument));
    }
    return ValueLayout{static_cast<std::size_t>(offset), static_cast<std::size_t>(stride), 0};
}

// How many values of the layout lie whole in the buffer.
std::size_t wholeValues(std::size_t size, const ValueLayout& layout) {
    const std::size_t remaining = size - layout.offset;
    return remaining < kValueBytes ? 0 : (remaining - kValueBytes) / layout.stride + 1U;
}

// The offset of value k of the layout: at most the buffer's size plus a stride, which is
// below 2^64 since both are below 2^63.
std::uint64_t offsetOfValue(const ValueLayout& layout, std::size_t k) {
    return static_cast<std::uint64_t>(layout.offset) +
           static_cast<std::uint64_t>(k) * static_cast<std::uint64_t>(layout.stride);
}

[[noreturn]] void raiseFragment(std::size_t size, std::uint64_t offset) {
    throw py::value_error("a trailing fragment of " +
                          bytesText(size - static_cast<std::size_t>(offset)) + " at offset " +
                          std::to_string(offset) + ", not a six-byte value");
}

std::string holdsText(std::size_t size, const ValueLayout& layout, std::size_t whole) {
    return "a buffer of " + bytesText(size) + " holds " + std::to_string(whole) +
           (whole == 1 ? " value" : " values") + " from offset " + std::to_string(layout.offset) +
           " every " + std::to_string(layout.stride) + " bytes";
}

// The offset and stride that a view's values take: the arguments for contiguous memory, and a
// strided buffer's own items, for which the arguments must be left as they are by default.
ValueLayout placementIn(const BufferView& view, py::handle offset, py::handle stride) {
    if (view.itemStride() == 0) {
        return placement(view.bytes().size(), offset, stride);
    }
    if (integerArgument(offset, "offset") != 0 ||
        integerArgument(stride, "stride") != static_cast<std::int64_t>(kValueBytes)) {
        throw py::value_error(
            "a strided buffer's values are its six-byte items: leave offset and stride at 0 and 6");
    }
    return ValueLayout{0, view.itemStride(), 0};
}

}  // namespace

ValueLayout decodeLayout(const BufferView& view, py::handle offset, py::handle stride,
                         py::handle count) {
    const std::size_t size = view.bytes().size();
    ValueLayout layout = placementIn(view, offset, stride);
    const std::size_t whole = wholeValues(size, layout);
    const std::int64_t wanted = integerArgument(count, "count");
    if (wanted < -1) {
        throw py::value_error("count must be -1 (every value) or more, not " + text(count));
    }
    if (wanted == -1) {
        // Every value that starts in the buffer, of which only the last can be cut short.
        const std::uint64_t next = offsetOfValue(layout, whole);
        if (next < size) {
            raiseFragment(size, next);
        }
        layout.count = whole;
        return layout;
    }
    if (static_cast<std::uint64_t>(wanted) > whole) {
        const std::uint64_t missing = offsetOfValue(layout, whole);
        if (missing < size) {
            raiseFragment(size, missing);
        }
        throw py::value_error("count " + text(count) + " asks for more values than " +
                              holdsText(size, layout, whole));
    }
    layout.count = static_cast<std::size_t>(wanted);
    return layout;
}

ValueLayout encodeLayout(const BufferView& view, py::handle offset, py::handle stride,
                         std::size_t count) {
    const std::size_t size = view.bytes().size();
    ValueLayout layout = placementIn(view, offset, stride);
    const std::size_t whole = wholeValues(size, layout);
    if (count > whole) {
        throw py::value_error(holdsText(size, layout, whole) + ", not the " +
                              std::to_string(count) + " given");
    }
    layout.count = count;
    return layout;
}

}  // namespace trigroups::python
