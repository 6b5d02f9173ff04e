// real6.Real6: one six-byte value as an immutable Python scalar, with the arithmetic and the
// order of trigroups' Real6 bit for bit, and its texts.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "python/real6_buffers.h"
#include "python/real6_python.h"
#include "trigroups/real6.h"

namespace trigroups::python {
namespace {

using real6::Real6;
using real6::Real6Order;
using real6::Real6Result;

// The sign, bit 7 of byte 5.
constexpr std::size_t kSignByte = 5;
constexpr std::uint8_t kSignBit = 0x80;

// Only the exponent byte decides, so the bytes 00 FF 00 00 00 80 are a zero too. The repr, the
// hash and __bool__ share this test and so agree on what a zero is.
bool isZero(const Real6& x) noexcept {
    return x.bytes[0] == 0;
}

Real6 fromBuffer(const py::handle data) {
    // The view holds the exporter's buffer until this function returns or throws, so the bytes
    // must be copied out before then.
    const BufferView view(data, BufferView::Access::read);
    // This also refuses a strided buffer: it has at least two items, 7 or more bytes apart, and so
    // a size of at least 7 + 6 = 13. The copy below can therefore take the six bytes as adjacent.
    if (view.bytes().size() != kValueBytes) {
        throw py::value_error("Real6 takes 6 bytes, not " + std::to_string(view.bytes().size()));
    }
    Real6 x;
    std::memcpy(x.bytes.data(), view.bytes().data(), kValueBytes);
    return x;
}

// A str argument as UTF-8, or TypeError.
std::string_view textArgument(const py::handle text, const char* function) {
    if (PyUnicode_Check(text.ptr()) == 0) {
        throw py::type_error(std::string(function) + " takes a str, not " +
                             Py_TYPE(text.ptr())->tp_name);
    }
    Py_ssize_t size = 0;
    // The UTF-8 text belongs to the str object, so the returned view is valid only while the
    // caller keeps that object alive. The size comes separately, so a NUL inside the text does not
    // end it.
    const char* const utf8 = PyUnicode_AsUTF8AndSize(text.ptr(), &size);
    // A str with a lone surrogate has no UTF-8 form; Python's own error for it is passed on.
    if (utf8 == nullptr) {
        throw py::error_already_set();
    }
    return {utf8, static_cast<std::size_t>(size)};
}

// A text as an error message shows it: its repr, cut after 40 characters.
std::string quoted(const py::handle text) {
    constexpr Py_ssize_t kMostShown = 40;
    // The length is in code points, not bytes. Callers run textArgument first, so the object is
    // known to be a str by now.
    if (PyUnicode_GetLength(text.ptr()) <= kMostShown) {
        return py::repr(text).cast<std::string>();
    }
    // The text is cut before its repr is taken, so that no escape sequence is split and the
    // closing quote stays. Of 41 characters the first 40 are shown in quotes, with the ellipsis
    // after them.
    const py::object start = text[py::slice(0, kMostShown, 1)];
    return py::repr(start).cast<std::string>() + "\u2026";
}

Real6 fromHex(const py::handle text) {
    const std::optional<Real6> x = real6::parseHexBytes(textArgument(text, "from_hex"));
    if (!x) {
        throw py::value_error("from_hex takes 12 hexadecimal digits, byte 0 first, not " +
                              quoted(text));
    }
    return *x;
}

Real6 nearest(const py::handle text) {
    // Two failures are kept apart: an empty optional means that the text is no number of the
    // accepted forms (ValueError), while a result with an error is a number that has no six-byte
    // value (Real6Error).
    const std::optional<Real6Result> r = real6::parse(textArgument(text, "nearest"));
    if (!r) {
        throw py::value_error("not a decimal or a hexfloat of at most " +
                              std::to_string(real6::kMostParsedDigits) +
                              " digits, with nothing around it: " + quoted(text));
    }
    if (r->error != 0) {
        raiseReal6Error(r->error, quoted(text) + " rounds beyond the largest six-byte value");
    }
    return r->value;
}

Real6 fromFloat(const py::handle number) {
    // Takes a float or any object with __float__ or __index__; for others Python's TypeError is
    // passed on.
    const double x = PyFloat_AsDouble(number.ptr());
    // -1.0 is both a valid result and the sign of a failure, so only a pending Python error tells
    // them apart.
    if (x == -1.0 && PyErr_Occurred() != nullptr) {
        throw py::error_already_set();
    }
    const Real6Result r = real6::fromDouble(x);
    if (r.error != 0) {
        // The message shows the double that was converted, not the argument: for the int 10**39 it
        // begins with 1e+39.
        raiseReal6Error(r.error,
                        py::repr(py::float_(x)).cast<std::string>() + unencodableReason(r.error));
    }
    return r.value;
}

Real6 fromInt(const py::handle number) {
    // __index__ lets in ints and integer-like objects but refuses a float, even 2.0, so no
    // fraction is dropped silently.
    const py::object index = py::reinterpret_steal<py::object>(PyNumber_Index(number.ptr()));
    if (!index) {
        throw py::error_already_set();
    }
    int overflow = 0;
    const long long n = PyLong_AsLongLongAndOverflow(index.ptr(), &overflow);
    // The overflow flag must be tested as well as the range, because an integer beyond 64 bits
    // comes back as -1, which lies within the range. 2147483648 sets no flag and is refused by the
    // comparison. After this test the cast below loses nothing.
    if (overflow != 0 || n < INT32_MIN || n > INT32_MAX) {
        throw py::value_error("from_int takes a signed 32-bit integer, not " +
                              py::str(index).cast<std::string>() +
                              "; Real6.nearest(str(n)) gives the nearest value of any integer");
    }
    return real6::exactFromInt32(static_cast<std::int32_t>(n));
}

std::string shortest(const Real6& x) {
    return real6::toShortest(x);
}

// A Python expression for the same six bytes: nearest of the shortest text reads back as the
// value, and a zero with other bits set needs its bytes.
std::string representation(const Real6& x) {
    // The text of a zero is "0" whatever its other bits, so nearest could not bring those bits
    // back; from_hex keeps them all.
    const bool junkZero = isZero(x) && x != Real6{};
    if (junkZero) {
        return "Real6.from_hex('" + real6::toHexBytes(x) + "')";
    }
    return "Real6.nearest('" + shortest(x) + "')";
}

using Operation = Real6Result (*)(Real6, Real6) noexcept;

// Runs one of the library's operations and turns its error number into an exception. The operands'
// texts are built only after a failure, so a successful operation pays nothing for them. Dividing
// 1 by 0 gives the message "1 / 0: division by zero".
Real6 operate(Operation operation, const char* symbol, const Real6& a, const Real6& b) {
    const Real6Result r = operation(a, b);
    if (r.error == 0) {
        return r.value;
    }
    const std::string expression = shortest(a) + " " + symbol + " " + shortest(b);
    // Every number but division by zero gets the overflow text, so an operation with another way
    // to fail would need its own case here. The call does not return, which is why no value
    // follows it.
    raiseReal6Error(r.error, r.error == real6::kErrorDivisionByZero
                                 ? expression + ": division by zero"
                                 : expression + " rounds beyond the largest six-byte value");
}

Real6 squareRoot(const Real6& x) {
    const Real6Result r = real6::trySqrt(x);
    if (r.error != 0) {
        raiseReal6Error(r.error, "sqrt(" + shortest(x) + "): the square root of a negative value");
    }
    return r.value;
}

// Serves both __trunc__ and __int__, so that math.trunc(x) and int(x) cannot differ.
std::int32_t truncated(const Real6& x) {
    const real6::Int32Result r = real6::tryTrunc(x);
    if (r.error != 0) {
        raiseReal6Error(r.error, "trunc(" + shortest(x) + "): beyond the signed 32-bit integers");
    }
    return r.value;
}

// Equal values have one key: a zero's is its sign alone, since orderOf ignores the other bits
// beside an exponent byte of 0 but not the sign.
std::int64_t hashKey(const Real6& x) noexcept {
    Real6 key = x;
    // Without this step two equal zeros with different fraction bits would hash apart, and a set
    // or dict would miss one when given the other. 00 FF 00 00 00 80 becomes 00 00 00 00 00 80,
    // whose key is 2^47; with the sign bit clear the key is 0.
    if (isZero(x)) {
        key = Real6{};
        key.bytes[kSignByte] = x.bytes[kSignByte] & kSignBit;
    }
    std::int64_t bits = 0;
    // Goes from byte 5 down to byte 0, which ends in the low bits: 81 00 00 00 00 00 gives 129.
    // The test comes before the decrement takes effect in the body, so the unsigned index stops
    // after 0. The key fits in 48 bits, so it is never negative and never -1, which Python
    // reserves for a failed hash.
    for (std::size_t i = kValueBytes; i-- > 0;) {
        bits = (bits << 8U) | key.bytes[i];
    }
    return bits;
}

py::bytes bytesOf(const Real6& x) {
    // The length is given because the bytes may contain zeros, which would otherwise end the
    // string early.
    return {reinterpret_cast<const char*>(x.bytes.data()), kValueBytes};
}

// Compares once and asks whether the outcome is among those listed: ordered<less, equal> is true
// for either, which makes it __le__.
template <Real6Order... Orders>
bool ordered(const Real6& a, const Real6& b) noexcept {
    const Real6Order order = real6::orderOf(a, b);
    return ((order == Orders) || ...);
}

}  // namespace

// The docstrings carry their own signature lines, so this must run while the caller's options
// object, which turns off pybind11's generated ones, is alive. No field or setter is bound, which
// is what keeps a Real6 immutable from Python.
void defineScalar(py::module_& module) {
    py::class_<Real6> type(module, "Real6", R"(Real6(data)
--

One six-byte real, immutable: the bytes of data (6 bytes, any buffer), byte 0 first.

Byte 0 is the exponent e, biased by 129; bytes 1 to 5 hold a 39-bit fraction f, byte 1
least significant, and bit 7 of byte 5 is the sign s. The value is
(-1)^s * (1 + f / 2^39) * 2^(e - 129), from 2^-128 to (2 - 2^-39) * 2^126 in magnitude; an
exponent byte of 0 is zero, whatever the other bits hold.

The other constructors are Real6.from_hex, Real6.nearest, Real6.from_float and
Real6.from_int. + - * /, sqrt(), math.trunc() and the comparisons are trigroups' own
operations, bit for bit; their errors raise Real6Error with its number (200 division by
zero, 205 beyond the largest value, 207 an invalid operation). They take Real6 operands
only: convert a number explicitly first. Two values are equal, and order, exactly as
trigroups compares them: the sign bits first, so a zero with its sign bit set is less than
zero, then the magnitudes, in which every zero is the same; the hash agrees.)");

    type.def(py::init(&fromBuffer), py::arg("data"), R"(__init__($self, /, data)
--

The Real6 of the 6 bytes of data, byte 0 first; ValueError for another length.)");
    // The constructors take plain handles and check the type themselves, so a wrong argument gets
    // their own message instead of pybind11's list of accepted signatures.
    type.def_static("from_hex", &fromHex, py::arg("text"), R"(from_hex(text)
--

The Real6 of 12 hexadecimal digits in either case, byte 0 first:
Real6.from_hex("810000000000") is 1. Every bit is kept, a zero's other bits too.
ValueError for any other text.)");
    type.def_static("nearest", &nearest, py::arg("text"), R"(nearest(text)
--

The Real6 nearest to a decimal ("0.1", "-1.5e3", ".5") or a hexfloat ("0x1.8p+1"), found
exactly, an exact half going away from zero: what str(), exact() and hexfloat() write
reads back as the same value. Below the smallest value it rounds to zero; Real6Error 205
when it rounds beyond the largest. ValueError for a text that is not such a number (at most
1000 digits, and nothing around it, blanks included).)");
    type.def_static("from_float", &fromFloat, py::arg("x"), R"(from_float(x)
--

The Real6 nearest to the float x, an exact half going away from zero, as real6.encode
rounds it; zero below the smallest value. Real6Error 205 when it rounds beyond the largest
value, 207 for a NaN or an infinity.)");
    type.def_static("from_int", &fromInt, py::arg("n"), R"(from_int(n)
--

The Real6 of the signed 32-bit integer n, exactly, as trigroups converts its integers.
ValueError outside -2147483648 to 2147483647; Real6.nearest(str(n)) rounds any integer.)");

    type.def("__bytes__", &bytesOf, R"(__bytes__($self, /)
--

The six bytes, byte 0 first, as they were given.)");
    type.def("hex", &real6::toHexBytes, R"(hex($self, /)
--

The six bytes as 12 upper-case hexadecimal digits, byte 0 first, as real6-calc writes
them: "820000000040" for 3.)");
    type.def("__float__", &real6::toDouble, R"(__float__($self, /)
--

The value as a float, exactly; a zero is 0.0.)");
    type.def("__str__", &shortest, R"(__str__($self, /)
--

The shortest decimal that Real6.nearest reads back as this value: "0.1", "3", "1e+16",
"1.701411834603e+38"; a zero is "0".)");
    type.def("exact", &real6::toExact, R"(exact($self, /)
--

Every digit of the value: "0.1000000000000227373675443232059478759765625" for
Real6.nearest("0.1").)");
    type.def("hexfloat", &real6::toHexfloat, R"(hexfloat($self, /)
--

The value exactly in C's %a form: "0x1.8p+1" for 3, "-0x1p-128"; a zero is "0x0p+0".)");
    type.def("__repr__", &representation, R"(__repr__($self, /)
--

An expression that gives back the same six bytes: Real6.nearest('0.1'), or for a zero
with other bits set Real6.from_hex('00FF00000080').)");

    // With is_operator, an operand that is not a Real6 yields NotImplemented instead of an
    // exception. Python then tries the other operand's reflected method and raises TypeError if
    // that fails too, as for x + 1.
    type.def(
        "__add__", [](const Real6& a, const Real6& b) { return operate(real6::tryAdd, "+", a, b); },
        py::is_operator(), R"(__add__($self, other, /)
--

self + other, trigroups' addition.)");
    type.def(
        "__sub__",
        [](const Real6& a, const Real6& b) { return operate(real6::trySubtract, "-", a, b); },
        py::is_operator(), R"(__sub__($self, other, /)
--

self - other, trigroups' subtraction.)");
    type.def(
        "__mul__",
        [](const Real6& a, const Real6& b) { return operate(real6::tryMultiply, "*", a, b); },
        py::is_operator(), R"(__mul__($self, other, /)
--

self * other, trigroups' multiplication.)");
    type.def(
        "__truediv__",
        [](const Real6& a, const Real6& b) { return operate(real6::tryDivide, "/", a, b); },
        py::is_operator(), R"(__truediv__($self, other, /)
--

self / other, trigroups' division: Real6Error 200 when other is zero.)");
    type.def("sqrt", &squareRoot, R"(sqrt($self, /)
--

The square root by trigroups' Newton iteration, within two units in the last place and
exact for the square of every integer up to 46340. Real6Error 207 for a negative value.)");
    type.def("__trunc__", &truncated, R"(__trunc__($self, /)
--

math.trunc(self): the value rounded toward zero, as trigroups truncates. Real6Error 207
beyond -2147483648 to 2147483647.)");
    type.def("__int__", &truncated, R"(__int__($self, /)
--

int(self), the same as math.trunc(self).)");
    // This is not the same as comparing with zero: a zero with its sign bit set is False here, yet
    // __eq__ finds it unequal to a zero without it.
    type.def(
        "__bool__", [](const Real6& x) { return !isZero(x); },
        R"(__bool__($self, /)
--

False for a zero, whatever its other bits.)");

    // The comparisons, each the outcomes of orderOf that make it true.
    type.def("__eq__", &ordered<Real6Order::equal>, py::is_operator(), R"(__eq__($self, other, /)
--

Whether trigroups' compare finds self equal to other: the same sign bit, and the same
exponent byte and fraction, or both exponent bytes 0.)");
    // For an operand of another type, Python falls back to identity after NotImplemented, so x !=
    // 1 is True and x == 1 False, without an error.
    type.def("__ne__", &ordered<Real6Order::less, Real6Order::greater>, py::is_operator(),
             R"(__ne__($self, other, /)
--

not self == other.)");
    // The order has no such fallback: x < 1 raises TypeError.
    type.def("__lt__", &ordered<Real6Order::less>, py::is_operator(), R"(__lt__($self, other, /)
--

Whether trigroups' compare finds self less than other.)");
    type.def("__le__", &ordered<Real6Order::less, Real6Order::equal>, py::is_operator(),
             R"(__le__($self, other, /)
--

self < other or self == other.)");
    type.def("__gt__", &ordered<Real6Order::greater>, py::is_operator(),
             R"(__gt__($self, other, /)
--

Whether trigroups' compare finds self greater than other.)");
    type.def("__ge__", &ordered<Real6Order::greater, Real6Order::equal>, py::is_operator(),
             R"(__ge__($self, other, /)
--

self > other or self == other.)");
    // Python gives a class that defines __eq__ no usable hash unless it defines its own, so this
    // is what lets a Real6 be a dict key or a set member.
    type.def("__hash__", &hashKey, R"(__hash__($self, /)
--

A hash that equal values share.)");

    type.def(
        "__reduce__",
        [](const Real6& x) {
            // Unpickling calls Real6 with these bytes, so every bit comes back, those of a zero
            // included; going through a float or the decimal text would lose them.
            return py::make_tuple(py::type::of<Real6>(), py::make_tuple(bytesOf(x)));
        },
        R"(__reduce__($self, /)
--

For pickle: Real6 and the six bytes.)");
    // Immutable, so a copy is the value itself.
    type.def(
        "__copy__", [](const py::object& self) { return self; }, R"(__copy__($self, /)
--

self: a Real6 cannot change.)");
    // Python passes its memo of objects already copied; it goes unused, as there is nothing inside
    // a Real6 to copy.
    type.def(
        "__deepcopy__", [](const py::object& self, const py::handle&) { return self; },
        py::arg("memo"), R"(__deepcopy__($self, memo, /)
--

self: a Real6 cannot change.)");
}

}  // namespace trigroups::python
