# Cross-build for Linux on 64-bit Arm with Debian's aarch64-linux-gnu compilers. The tests run
# under qemu-user: ctest prefixes every test executable with the emulator below, which finds
# the Arm loader and libraries in the cross sysroot.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(TRIGROUPS_CROSS_PREFIX aarch64-linux-gnu)
set(TRIGROUPS_CROSS_SYSROOT /usr/${TRIGROUPS_CROSS_PREFIX})
set(CMAKE_C_COMPILER ${TRIGROUPS_CROSS_PREFIX}-gcc)
set(CMAKE_CXX_COMPILER ${TRIGROUPS_CROSS_PREFIX}-g++)

set(CMAKE_FIND_ROOT_PATH ${TRIGROUPS_CROSS_SYSROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Cached, so that another emulator can be given with -D, and so that scripts that run the
# build's programs (.ci/package-check) read it from CMakeCache.txt.
set(CMAKE_CROSSCOMPILING_EMULATOR "qemu-aarch64;-L;${TRIGROUPS_CROSS_SYSROOT}" CACHE STRING
  "What runs the target's programs on the build machine")
