# The Python module real6 (python/): TRIGROUPS_PYTHON, on by default when an interpreter with
# numpy and pybind11, its headers and pybind11's CMake package are found, off otherwise; the
# cross builds (Windows, aarch64) leave the module out, since their interpreter would be the
# target's. The configure output says which, and why.
#
# The interpreter is the system's /usr/bin/python3 when it imports numpy and pybind11 (on
# Debian, the one that python3-numpy and python3-pybind11 serve and the .deb is for), else the
# first python3 on PATH that does (a PATH can start with interpreters that have neither, such
# as pyenv's), unless -DPython3_EXECUTABLE= names one. The module is built for it and
# installed to TRIGROUPS_PYTHON_INSTALL_DIR below the prefix: that interpreter's folder of
# platform-specific modules, relative, as Debian's system scheme gives it
# (lib/python3/dist-packages), or the standard one elsewhere (lib/python3.11/site-packages).

# find_program's validator: whether candidate imports both.
function(trigroups_python_has_tools result candidate)
  execute_process(COMMAND ${candidate} -c "import numpy, pybind11"
    RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET)
  if(NOT status EQUAL 0)
    set(${result} FALSE PARENT_SCOPE)
  endif()
endfunction()

set(trigroups_python_missing "")
if(CMAKE_CROSSCOMPILING)
  set(trigroups_python_missing "a cross build")
elseif(NOT Python3_EXECUTABLE)
  find_program(TRIGROUPS_PYTHON_INTERPRETER NAMES python3 python HINTS /usr/bin
    VALIDATOR trigroups_python_has_tools
    DOC "A Python 3 interpreter that imports numpy and pybind11")
  if(TRIGROUPS_PYTHON_INTERPRETER)
    set(Python3_EXECUTABLE ${TRIGROUPS_PYTHON_INTERPRETER})
  else()
    set(trigroups_python_missing "no python3 on PATH imports numpy and pybind11")
  endif()
endif()
if(NOT trigroups_python_missing)
  find_package(Python3 COMPONENTS Interpreter Development.Module QUIET)
  if(NOT Python3_Development.Module_FOUND)
    set(trigroups_python_missing "no Python headers for ${Python3_EXECUTABLE}")
  endif()
endif()
if(NOT trigroups_python_missing)
  execute_process(COMMAND ${Python3_EXECUTABLE} -m pybind11 --cmakedir
    OUTPUT_VARIABLE trigroups_pybind11_dir OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  find_package(pybind11 CONFIG QUIET HINTS ${trigroups_pybind11_dir})
  if(NOT pybind11_FOUND)
    set(trigroups_python_missing "no pybind11 CMake package")
  endif()
endif()

if(trigroups_python_missing)
  set(trigroups_python_default OFF)
else()
  set(trigroups_python_default ON)
endif()
option(TRIGROUPS_PYTHON "Build and install the Python module real6 (on when it can be built)"
  ${trigroups_python_default})
if(TRIGROUPS_PYTHON AND trigroups_python_missing)
  message(FATAL_ERROR "TRIGROUPS_PYTHON is on, but the module cannot be built: "
    "${trigroups_python_missing}")
endif()

if(TRIGROUPS_PYTHON)
  execute_process(COMMAND ${Python3_EXECUTABLE} -c [[
import sysconfig
scheme = "deb_system" if "deb_system" in sysconfig.get_scheme_names() else "posix_prefix"
print(sysconfig.get_path("platlib", scheme, {"base": "", "platbase": ""}).lstrip("/"))
]]
    OUTPUT_VARIABLE trigroups_python_platlib OUTPUT_STRIP_TRAILING_WHITESPACE
    COMMAND_ERROR_IS_FATAL ANY)
  set(TRIGROUPS_PYTHON_INSTALL_DIR ${trigroups_python_platlib} CACHE PATH
    "Where the Python module real6 goes, relative to the prefix")
  if(IS_ABSOLUTE "${TRIGROUPS_PYTHON_INSTALL_DIR}")
    message(FATAL_ERROR "TRIGROUPS_PYTHON_INSTALL_DIR must be relative to the prefix")
  endif()
  # For the scripts that run the module: the tests, bench/python_speed.py.
  set(TRIGROUPS_PYTHON_EXECUTABLE ${Python3_EXECUTABLE} CACHE INTERNAL
    "The interpreter that the Python module is built for")
  message(STATUS "Python module real6: on, for ${Python3_EXECUTABLE} (Python "
    "${Python3_VERSION}, pybind11 ${pybind11_VERSION}), installed to "
    "PREFIX/${TRIGROUPS_PYTHON_INSTALL_DIR}")
elseif(trigroups_python_missing)
  message(STATUS "Python module real6: off (${trigroups_python_missing})")
else()
  message(STATUS "Python module real6: off (TRIGROUPS_PYTHON=OFF)")
endif()
