# What the machine that runs the tests offers, decided here once for every test folder:
#   TRIGROUPS_TARGET_IS_POSIX   the program is built for a POSIX system (fork, signals, file
#                               descriptors); false for Windows.
#   TRIGROUPS_TESTS_RUN_NATIVELY the tests run on the build machine itself, not under an
#                               emulator (wine, qemu-user). qemu-user passes a child's pipes,
#                               files, terminals, signals and file size limit to the kernel as
#                               they are, but refuses seccomp filters, runs strace's child as
#                               the emulator, and keeps the stack of its own start whatever
#                               setrlimit asks: the tests of those need a native run. C++ tests
#                               see it as TRIGROUPS_TESTS_RUN_NATIVELY, 1 or 0.
# Tests that need either are left out of the build where it is false, not skipped at run time.
if(CMAKE_SYSTEM_NAME STREQUAL "Windows")
  set(TRIGROUPS_TARGET_IS_POSIX FALSE)
else()
  set(TRIGROUPS_TARGET_IS_POSIX TRUE)
endif()
if(CMAKE_CROSSCOMPILING)
  set(TRIGROUPS_TESTS_RUN_NATIVELY FALSE)
else()
  set(TRIGROUPS_TESTS_RUN_NATIVELY TRUE)
endif()

# What runs the target's executables for a test script (cmake -P) that starts them itself:
# -DEMULATOR= with the emulator's command (empty for a native build), its list kept whole.
string(REPLACE ";" "\\;" TRIGROUPS_EMULATOR_ARGUMENT
  "-DEMULATOR=${CMAKE_CROSSCOMPILING_EMULATOR}")

# One GoogleTest executable with the project's warnings, its cases registered one by one.
#   trigroups_test(name SOURCES ... [LIBRARIES ...] [DEPENDS ...] [SLOW] [RUN_SERIAL]
#                  [AGAIN_AFTER_SIGKILL])
# SLOW labels the cases `slow` (only the release build runs them); RUN_SERIAL keeps other tests
# off the machine while they run, for the cases that take every core; AGAIN_AFTER_SIGKILL, for
# the Ctrl-C tests under wine, makes a case once more when wine ends it by SIGKILL
# (cmake/wine-again-after-sigkill.sh says why).
function(trigroups_test name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "SLOW;RUN_SERIAL;AGAIN_AFTER_SIGKILL" ""
    "SOURCES;LIBRARIES;DEPENDS")
  add_executable(${name} ${arg_SOURCES})
  if(arg_AGAIN_AFTER_SIGKILL)
    string(REPLACE "wine-emulator.sh" "wine-again-after-sigkill.sh" emulator
      "${CMAKE_CROSSCOMPILING_EMULATOR}")
    set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR "${emulator}")
  endif()
  target_link_libraries(${name} PRIVATE ${arg_LIBRARIES} GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    TRIGROUPS_DENSE_SAMPLES=$<IF:$<STREQUAL:${TRIGROUPS_TEST_SAMPLES},sparse>,0,1>
    TRIGROUPS_TESTS_RUN_NATIVELY=$<BOOL:${TRIGROUPS_TESTS_RUN_NATIVELY}>)
  trigroups_warnings(${name})
  if(arg_DEPENDS)
    add_dependencies(${name} ${arg_DEPENDS})
  endif()
  set(properties)
  if(arg_SLOW)
    list(APPEND properties LABELS slow)
  endif()
  if(arg_RUN_SERIAL)
    list(APPEND properties RUN_SERIAL TRUE)
  endif()
  # Under an emulator the cases are listed when ctest starts, one executable after another,
  # rather than by the parallel build.
  if(CMAKE_CROSSCOMPILING)
    set(mode PRE_TEST)
  else()
    set(mode POST_BUILD)
  endif()
  if(properties)
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 DISCOVERY_MODE ${mode} NO_PRETTY_VALUES
      PROPERTIES ${properties})
  else()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 DISCOVERY_MODE ${mode} NO_PRETTY_VALUES)
  endif()
endfunction()
