// real6._real6, the compiled half of the Python package real6 (real6/__init__.py), over the
// installed C++ library's API <trigroups/real6.h>.
#include <pybind11/pybind11.h>

#include "python/real6_python.h"

PYBIND11_MODULE(_real6, module) {
    namespace python = trigroups::python;
    // Each docstring starts with its own signature, which inspect and help read.
    pybind11::options options;
    options.disable_function_signatures();
    module.doc() = "The compiled part of real6: see the package real6.";
    python::defineScalar(module);
    python::defineArrays(module);
}
