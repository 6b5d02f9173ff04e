# GoogleTest for a cross build, built from the sources of Debian's googletest package:
# find_package(GTest) would find the libraries of the build machine. Defines the same
# GTest::gtest and GTest::gtest_main targets as find_package does.
set(TRIGROUPS_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH
  "GoogleTest's sources, built with the project when cross-compiling")

# In a function, so that its settings stay with GoogleTest's own targets.
function(trigroups_add_googletest)
  if(NOT EXISTS ${TRIGROUPS_GOOGLETEST_SOURCE}/CMakeLists.txt)
    message(FATAL_ERROR "no GoogleTest sources in ${TRIGROUPS_GOOGLETEST_SOURCE} "
      "(Debian: apt-get install googletest)")
  endif()
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(CMAKE_INTERPROCEDURAL_OPTIMIZATION OFF)
  set(CMAKE_POLICY_DEFAULT_CMP0069 NEW)
  add_subdirectory(${TRIGROUPS_GOOGLETEST_SOURCE} ${PROJECT_BINARY_DIR}/googletest
    EXCLUDE_FROM_ALL SYSTEM)
endfunction()

trigroups_add_googletest()
foreach(library gtest gtest_main)
  if(NOT TARGET GTest::${library})
    add_library(GTest::${library} ALIAS ${library})
  endif()
endforeach()
