# CPack: a .tar.gz and a .deb of what the install rules install (the two commands and their
# manual pages), or a .zip for Windows. `cpack` in a built tree writes them to its packages/
# folder.
set(TRIGROUPS_PACKAGE_MAINTAINER "trigroups maintainers <maintainers@trigroups.invalid>"
    CACHE STRING "The maintainer line of the packages")

set(CPACK_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY ${PROJECT_DESCRIPTION})
set(CPACK_PACKAGE_DESCRIPTION
    "trigroups reads three whole numbers and writes the sum of the triangular numbers with at\
 least so many divisors, computed in a six-byte binary real of its own, and where the third\
 number stands in the groups 1 | 2 3 | 4 5 6 | .... real6-calc computes with the same\
 six-byte reals and converts them exactly to and from decimal text.")
set(CPACK_PACKAGE_CONTACT ${TRIGROUPS_PACKAGE_MAINTAINER})
set(CPACK_GENERATOR "TGZ;DEB")
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/packages)
set(CPACK_STRIP_FILES ON)
set(CPACK_SOURCE_GENERATOR "")

if(EXISTS ${PROJECT_SOURCE_DIR}/LICENSE)
  set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
  install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${TRIGROUPS_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
find_program(TRIGROUPS_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(TRIGROUPS_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6, libstdc++6, libgcc-s1")
endif()

# Windows: one .zip of the two programs, the README, and the manual pages as plain text beside
# the LICENSE in doc/; no .deb, which is for Debian.
if(WIN32)
  install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION .)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_SYSTEM_NAME win64)
endif()

include(CPack)
