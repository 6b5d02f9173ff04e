// What the module's files share: each defines its part of the module real6._real6, and the
// errors of the six-byte real reach Python as real6.Real6Error.
#pragma once

#include <pybind11/pybind11.h>

#include <cstdint>
#include <string>

namespace trigroups::python {

namespace py = pybind11;

// decode, encode and encode_into (real6_arrays.cpp).
void defineArrays(py::module_& module);

// The scalar Real6 (real6_scalar.cpp).
void defineScalar(py::module_& module);

// Raises real6.Real6Error with the operation's error number, the message and the index of
// the value in an array (None for a scalar).
[[noreturn]] void raiseReal6Error(std::uint16_t code, const std::string& message,
                                  const py::object& index = py::none());

// What follows a float's repr when it has no six-byte form: error 207 for a NaN or an
// infinity, 205 beyond the largest value.
const char* unencodableReason(std::uint16_t error) noexcept;

}  // namespace trigroups::python
