# CPack: a .tar.gz of everything the install rules install, and a .deb of it for each install
# component: trigroups, the programs (the two commands, their manual pages, the licence and the
# changelog), libtrigroups-real6-dev, the library for programmers (its headers, archives,
# CMake package and pkg-config file, the licence and the changelog), and with the Python module
# (TRIGROUPS_PYTHON) python3-real6; or a .zip of the programs for Windows. `cpack` in a built tree writes them to its packages/ folder.
# cmake/PackageStaging.cmake finishes each package's tree before it is packed.
set(TRIGROUPS_PACKAGE_MAINTAINER "trigroups maintainers <maintainers@trigroups.invalid>"
    CACHE STRING "The maintainer line of the packages (a distributor sets their own)")

# Each .deb has its own copy (cmake/PackageStaging.cmake names the folder after the package).
set(trigroups_components programs development)
if(TRIGROUPS_PYTHON)
  list(APPEND trigroups_components python)
endif()
foreach(component IN LISTS trigroups_components)
  install(FILES ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/CHANGELOG.md
          DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT ${component})
endforeach()

set(CPACK_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
# Each .deb's description starts with a summary line of its own, before which CPack would put
# this one.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "")
# Lines of at most 79 columns, so that they stay within 80 once the control file indents them.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "trigroups reads three whole numbers and writes the sum of the triangular"
  "numbers with at least so many divisors, computed in a six-byte binary real of"
  "its own, and where the third number stands in the groups 1 | 2 3 | 4 5 6 | ...."
  "real6-calc computes with the same six-byte reals and converts them exactly to"
  "and from decimal text.")
set(CPACK_PACKAGE_CONTACT ${TRIGROUPS_PACKAGE_MAINTAINER})
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_GENERATOR "TGZ;DEB")
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/packages)
set(CPACK_STRIP_FILES ON)
set(CPACK_SOURCE_GENERATOR "")

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The packaging's own revision: the .debs are NAME_VERSION-1, with a Debian changelog of their
# own beside the project's.
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${TRIGROUPS_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Both come from one source package, trigroups, whose changelog both carry.
set(CPACK_DEBIAN_PACKAGE_SOURCE ${PROJECT_NAME})

set(CPACK_DEBIAN_PROGRAMS_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_DEBIAN_PROGRAMS_PACKAGE_SECTION utils)
set(CPACK_COMPONENT_PROGRAMS_DESCRIPTION "${PROJECT_DESCRIPTION}\n${CPACK_PACKAGE_DESCRIPTION}")

# The development package of a static library is named for the library, libtrigroups-real6.a,
# as Debian's policy names it when only one version is kept at a time: libNAME-dev, in the
# section libdevel. It depends on nothing: a program that links the archives needs only what
# its own C++ compiler brings.
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME libtrigroups-real6-dev)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
string(JOIN "\n" CPACK_COMPONENT_DEVELOPMENT_DESCRIPTION
  "trigroups' six-byte real, a C++20 static library"
  "The six-byte binary real of trigroups for C++ programs that read or write it:"
  "its arithmetic bit for bit as trigroups computes it, exact conversions to and"
  "from double, and its texts (shortest, exact, hexfloat) and their parsing. The"
  "package holds the headers (trigroups/real6.h), the static libraries, a CMake"
  "package (find_package(trigroups), trigroups::real6) and a pkg-config file"
  "(trigroups-real6).")
# The Python module's package, named and laid out as Debian's Python policy says: python3-NAME
# in the section python, the package in /usr/lib/python3/dist-packages with the extension's
# name tagged with the interpreter's version and architecture, and a dependency on the one
# Python 3 version whose ABI that is, and on numpy.
if(TRIGROUPS_PYTHON)
  set(CPACK_DEBIAN_PYTHON_PACKAGE_NAME python3-real6)
  set(CPACK_DEBIAN_PYTHON_PACKAGE_SECTION python)
  string(JOIN "\n" CPACK_COMPONENT_PYTHON_DESCRIPTION
    "trigroups' six-byte real for Python 3 and numpy"
    "The six-byte binary real of trigroups for Python programs that read or write"
    "it: real6.decode reads a buffer's six-byte values (bytes, a numpy array, an"
    "mmap, at any offset and stride) into a float64 array, exactly, and"
    "real6.encode and real6.encode_into write the nearest six-byte values back;"
    "real6.Real6 is one value, with trigroups' arithmetic and order bit for bit,"
    "and its texts (shortest, exact, hexfloat).")
  math(EXPR trigroups_python_next "${Python3_VERSION_MINOR} + 1")
  set(CPACK_DEBIAN_PYTHON_PACKAGE_DEPENDS
    "python3 (>= ${Python3_VERSION_MAJOR}.${Python3_VERSION_MINOR}~), python3 (<< ${Python3_VERSION_MAJOR}.${trigroups_python_next}), python3-numpy")
endif()
find_program(TRIGROUPS_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(CMAKE_CROSSCOMPILING AND CMAKE_SYSTEM_NAME STREQUAL "Linux")
  # A cross build's packages are for the target: Debian's architecture name, and the system's
  # in the .tar.gz's name beside the processor's.
  if(CMAKE_SYSTEM_PROCESSOR STREQUAL "aarch64")
    set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE arm64)
  else()
    message(FATAL_ERROR "no Debian architecture known for ${CMAKE_SYSTEM_PROCESSOR}")
  endif()
  set(CPACK_SYSTEM_NAME ${CMAKE_SYSTEM_NAME}-${CMAKE_SYSTEM_PROCESSOR})
  # Stated by hand: the cross sysroot's libraries belong to Debian's *-cross packages, whose
  # shlibs files name those packages (or the target's with an architecture qualifier) and give
  # libstdc++6 no version, so dpkg-shlibdeps here would not give the target's dependencies.
  # These are the versions that the programs' symbol versions need (GLIBC_2.34, GCC_3.3.1,
  # GLIBCXX_3.4.20, which GCC 5's libstdc++6 has), the same as dpkg-shlibdeps derives on
  # amd64; .ci/package-check fails when a program comes to need a newer one.
  set(CPACK_DEBIAN_PROGRAMS_PACKAGE_DEPENDS
    "libc6 (>= 2.34), libgcc-s1 (>= 3.3.1), libstdc++6 (>= 5)")
elseif(TRIGROUPS_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PROGRAMS_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PYTHON_PACKAGE_SHLIBDEPS ON)
else()
  set(CPACK_DEBIAN_PROGRAMS_PACKAGE_DEPENDS "libc6, libstdc++6, libgcc-s1")
endif()

# What cmake/PackageStaging.cmake needs to know at packaging time.
find_program(TRIGROUPS_GZIP gzip)
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/PackageStaging.cmake)
set(CPACK_TRIGROUPS_BINDIR ${CMAKE_INSTALL_BINDIR})
set(CPACK_TRIGROUPS_MANDIR ${CMAKE_INSTALL_MANDIR})
set(CPACK_TRIGROUPS_DOCDIR ${CMAKE_INSTALL_DOCDIR})
set(CPACK_TRIGROUPS_DATADIR ${CMAKE_INSTALL_DATAROOTDIR})
set(CPACK_TRIGROUPS_RELEASE_DATE ${TRIGROUPS_RELEASE_DATE})
set(CPACK_TRIGROUPS_GZIP ${TRIGROUPS_GZIP})
set(CPACK_TRIGROUPS_EXECUTABLE_FORMAT ${CMAKE_EXECUTABLE_FORMAT})
set(CPACK_TRIGROUPS_OBJCOPY ${CMAKE_OBJCOPY})
set(CPACK_TRIGROUPS_LIBDIR ${CMAKE_INSTALL_LIBDIR})
set(CPACK_TRIGROUPS_PYTHONDIR "${TRIGROUPS_PYTHON_INSTALL_DIR}")
# The lintian overrides of each .deb, PACKAGE.lintian-overrides.
set(CPACK_TRIGROUPS_LINTIAN_OVERRIDES ${CMAKE_CURRENT_LIST_DIR}/lintian-overrides)

# Windows: one .zip of the two programs, the README with the pages of docs/ that it links to
# beside it, and the manual pages as plain text beside the licence and the changelog in doc/;
# no .deb, which is for Debian. The library stays out: its archives link only with the
# mingw-w64 toolchain that built them, so a programmer on Windows builds it from the sources
# with their own (`cmake --install` installs it there too).
if(WIN32)
  install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION .)
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/ DESTINATION docs FILES_MATCHING PATTERN "*.md")
  set(CPACK_GENERATOR ZIP)
  set(CPACK_SYSTEM_NAME win64)
  set(CPACK_ARCHIVE_COMPONENT_INSTALL ON)
  set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
  set(CPACK_COMPONENTS_ALL programs)
  set(CPACK_COMPONENT_INCLUDE_TOPLEVEL_DIRECTORY ON)
endif()

include(CPack)
