// decode, encode and encode_into: six-byte values in a buffer to and from numpy's float64,
// each value exact one way and the nearest the other, in loops that run without the GIL.
#include <pybind11/numpy.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>

#include "python/real6_buffers.h"
#include "python/real6_kernels.h"
#include "python/real6_python.h"
#include "trigroups/real6.h"

namespace trigroups::python {
namespace {

using real6::Real6;
using real6::Real6Result;
// Converted as numpy.asarray(values, "float64") converts, in C order.
using Doubles = py::array_t<double, py::array::c_style | py::array::forcecast>;

// Below this many values the loop takes less time than another thread would hold the GIL
// for once released, so it is kept.
constexpr std::size_t kValuesWorthTheGil = 4096;

// The GIL released for a loop over count values, when they are enough to be worth it.
class LoopWithoutGil {
  public:
    // From 4096 values on, the GIL is released here and taken back when this object is destroyed,
    // so the enclosing block sets the span. Code in that block must not touch Python objects or
    // raise Python errors.
    explicit LoopWithoutGil(std::size_t count) {
        if (count >= kValuesWorthTheGil) {
            released_.emplace();
        }
    }

  private:
    // Empty while the GIL is kept; the release type acts on construction, so the optional delays
    // that choice until the count is known.
    std::optional<py::gil_scoped_release> released_;
};

// values as float64 in C order, converted as numpy.asarray converts them, and read flat.
Doubles asDoubles(const py::handle values) {
    // An array that is already float64 and in C order comes back as the same memory, not a copy.
    // That is why encodeInto has to look for overlap.
    return Doubles(py::reinterpret_borrow<py::object>(values));
}

// The span owns nothing: it is valid while doubles keeps its array, so it must be taken after any
// reassignment of doubles. The size counts the items of all dimensions.
std::span<const double> spanOf(const Doubles& doubles) {
    return {doubles.data(), static_cast<std::size_t>(doubles.size())};
}

// Builds Python objects, so the GIL must be held. The index is the flat, C-order one, and the
// error carries it both in its text and as a separate integer.
[[noreturn]] void raiseEncodeFailure(const EncodeFailure& failure, const Doubles& doubles) {
    const std::string value =
        py::repr(py::float_(doubles.data()[failure.index])).cast<std::string>();
    raiseReal6Error(failure.error,
                    "values[" + std::to_string(failure.index) + "] = " + value +
                        unencodableReason(failure.error),
                    py::int_(failure.index));
}

// Whether the doubles lie in the bytes that the layout writes.
bool overlaps(const Doubles& doubles, std::span<const std::uint8_t> target) {
    // Compared as integers, since the pointers may belong to unrelated objects. Both ranges are
    // half-open: doubles at 100 to 116 and a target starting at 116 do not overlap. Gaps between
    // strided values count as target, which at worst costs a copy that was not needed.
    const auto valuesStart = reinterpret_cast<std::uintptr_t>(doubles.data());
    const auto valuesEnd = valuesStart + static_cast<std::uintptr_t>(doubles.nbytes());
    const auto targetStart = reinterpret_cast<std::uintptr_t>(target.data());
    const auto targetEnd = targetStart + target.size();
    return valuesStart < targetEnd && targetStart < valuesEnd;
}

// The arguments come as plain handles, which pybind11 passes on unconverted, so they are checked
// inside the function and not when the call is matched.
py::array_t<double> decode(const py::handle buffer, const py::handle offset,
                           const py::handle stride, const py::handle count) {
    const BufferView view(buffer, BufferView::Access::read);
    const ValueLayout layout = decodeLayout(view, offset, stride, count);
    py::array_t<double> values(static_cast<py::ssize_t>(layout.count));
    // Fetched while the GIL is still held, because mutable_data can throw for an array that is not
    // writable; the loop then needs only the raw pointer.
    double* const out = values.mutable_data();
    {
        const LoopWithoutGil loop(layout.count);
        decodeValues(view.bytes(), layout, out);
    }
    return values;
}

py::bytes encode(const py::handle values) {
    const Doubles doubles = asDoubles(values);
    const std::span<const double> in = spanOf(doubles);
    // A null source leaves the bytes uninitialized, to be filled in place before anyone else sees
    // the object. Three values take 18 bytes. The steal takes over the new reference without
    // adding one.
    auto bytes = py::reinterpret_steal<py::bytes>(
        PyBytes_FromStringAndSize(nullptr, static_cast<py::ssize_t>(in.size() * kValueBytes)));
    // A failed allocation has already set the Python error, which this passes on.
    if (!bytes) {
        throw py::error_already_set();
    }
    const std::span<std::uint8_t> out(
        reinterpret_cast<std::uint8_t*>(PyBytes_AS_STRING(bytes.ptr())), in.size() * kValueBytes);
    std::optional<EncodeFailure> failure;
    {
        const LoopWithoutGil loop(in.size());
        // One pass is enough when every value fits. Only a failure costs a second pass to find the
        // index, and the partly filled bytes object is then dropped, so the caller never sees it.
        if (!encodeValues(in, out, ValueLayout{0, kValueBytes, in.size()})) {
            failure = firstUnencodable(in);
        }
    }
    // Raised after the block, once the GIL is held again.
    if (failure) {
        raiseEncodeFailure(*failure, doubles);
    }
    return bytes;
}

void encodeInto(const py::handle buffer, const py::handle values, const py::handle offset,
                const py::handle stride) {
    const BufferView view(buffer, BufferView::Access::write);
    Doubles doubles = asDoubles(values);
    // Worked out before the overlap test, since subspan needs an offset that lies within the
    // buffer.
    const ValueLayout layout =
        encodeLayout(view, offset, stride, static_cast<std::size_t>(doubles.size()));
    // Values that lie in the buffer itself are read before any is written.
    if (overlaps(doubles, view.bytes().subspan(layout.offset))) {
        // numpy.array copies by default, where asarray might return the same memory. Without the
        // copy, values at the start of the buffer written with stride 16 would put the second
        // result on bytes 16 to 21, inside the third double, possibly before it was read.
        doubles = py::module_::import("numpy").attr("array")(doubles).cast<Doubles>();
    }
    const std::span<const double> in = spanOf(doubles);
    std::optional<EncodeFailure> failure;
    {
        const LoopWithoutGil loop(in.size());
        // Nothing is written unless every value has its six bytes.
        failure = firstUnencodable(in);
        // The check comes first here, unlike in encode, because the target belongs to the caller
        // and a half-done write could not be taken back. The result of encodeValues is dropped, as
        // the check has already answered for every value.
        if (!failure) {
            static_cast<void>(encodeValues(in, view.bytes(), layout));
        }
    }
    if (failure) {
        raiseEncodeFailure(*failure, doubles);
    }
}

}  // namespace

void defineArrays(py::module_& module) {
    // Each docstring begins with a signature line and "--", the form CPython reads as a text
    // signature. It repeats the defaults by hand, so a changed py::arg default must be changed
    // there too.
    module.def("decode", &decode, py::arg("buffer"), py::arg("offset") = 0,
               py::arg("stride") = kValueBytes, py::arg("count") = -1,
               R"(decode(buffer, offset=0, stride=6, count=-1)
--

The six-byte values in buffer as a float64 array, each exactly: every six-byte value is
a double. An exponent byte of 0 is 0.0, whatever the other bits hold.

buffer is anything with the buffer protocol (bytes, bytearray, memoryview, a numpy array,
an mmap). C-contiguous memory is read as its bytes in order whatever its shape and item type:
the values lie at bytes offset, offset + stride, offset + 2 * stride, ...: count of them, or
with count -1 every one that starts in the buffer. A record array's six-byte field
(records["value"], of a dtype with a "V6" field) gives its items, with offset and stride
left at 0 and 6; any other buffer that is not contiguous raises ValueError.

ValueError for an offset below 0 or beyond the buffer, a stride below 6, a count below -1,
a value cut short by the end of the buffer ("a trailing fragment of 4 bytes at offset 40")
or a count beyond what the buffer holds.)");

    module.def("encode", &encode, py::arg("values"),
               R"(encode(values)
--

The nearest six-byte value of each of values, packed one after another, as bytes.

values is anything that numpy.asarray converts to float64 (a sequence, an array, a number),
taken flat in C order. Each value is rounded to the nearest six-byte value, an exact half
going away from zero; below the smallest magnitude, 2^-128, it rounds to zero (six zero
bytes) as the arithmetic's results do, and -0.0 is zero.

Real6Error for a value with no six-byte form, with its index in values: code 205 when it
rounds beyond the largest value, (2 - 2^-39) * 2^126 (about 1.7e38), and code 207 for a
NaN or an infinity.)");

    module.def("encode_into", &encodeInto, py::arg("buffer"), py::arg("values"),
               py::arg("offset") = 0, py::arg("stride") = kValueBytes,
               R"(encode_into(buffer, values, offset=0, stride=6)
--

Writes the nearest six-byte value of each of values into buffer, in place, at bytes offset,
offset + stride, ...; every other byte stays as it was. Returns None.

buffer is a writable buffer (a bytearray, a numpy array, a writable memoryview or mmap),
its values placed as decode places them (a record array's six-byte field too), values and
the rounding as for encode. Nothing is written when any
check fails: TypeError for a read-only buffer, ValueError for a non-contiguous one, an
offset below 0 or beyond the buffer, a stride below 6, or a buffer too small for every
value, and Real6Error as encode raises it.)");
}

}  // namespace trigroups::python
