# Cross-build for Windows x86-64 with Debian's mingw-w64 (the posix thread model, which has
# std::mutex), linked statically so that each .exe runs with no DLL beside it. The tests run
# under wine: ctest prefixes every test executable with the emulator below.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(TRIGROUPS_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${TRIGROUPS_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TRIGROUPS_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${TRIGROUPS_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${TRIGROUPS_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Windows 8 is the oldest system the programs run on (the stack check asks the system for the
# thread's stack limits, which Windows 8 brought): the headers declare nothing newer, and the
# executables' headers name it, so that an older system refuses them at once.
set(CMAKE_C_FLAGS_INIT -D_WIN32_WINNT=0x0602)
set(CMAKE_CXX_FLAGS_INIT -D_WIN32_WINNT=0x0602)
set(CMAKE_EXE_LINKER_FLAGS_INIT
  "-static -Wl,--major-os-version,6,--minor-os-version,2,--major-subsystem-version,6,--minor-subsystem-version,2")

# wine with a prefix of the build tree's own, quiet, and without the prompts to install .NET
# and the HTML engine or the desktop menus, which no test needs; wine-emulator.sh keeps one
# wineserver for consecutive runs.
set(CMAKE_CROSSCOMPILING_EMULATOR
  /usr/bin/env WINEDEBUG=-all WINEPREFIX=${CMAKE_BINARY_DIR}/wine-prefix
  WINEDLLOVERRIDES=mscoree,mshtml,winemenubuilder.exe=d
  /bin/sh ${CMAKE_CURRENT_LIST_DIR}/wine-emulator.sh)
