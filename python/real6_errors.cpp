// real6.Real6Error is a Python class (real6/__init__.py), looked up when it is raised: the
// package has imported this module by then.
#include <cstdint>
#include <string>

#include "python/real6_python.h"
#include "trigroups/real6/types.h"

namespace trigroups::python {

void raiseReal6Error(std::uint16_t code, const std::string& message, const py::object& index) {
    const py::object type = py::module_::import("real6").attr("Real6Error");
    PyErr_SetObject(type.ptr(), type(code, message, index).ptr());
    throw py::error_already_set();
}

const char* unencodableReason(std::uint16_t error) noexcept {
    return error == real6::kErrorInvalidOperation ? " is not a finite number"
                                                  : " rounds beyond the largest six-byte value";
}

}  // namespace trigroups::python
