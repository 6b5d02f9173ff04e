# Release builds are hardened as distributions harden theirs: fortified libc calls, a strong
# stack protector, position-independent executables, and relocations read-only and bound at
# start. Debug builds (the sanitizer and fuzz presets) are left alone, since the fortified
# calls need optimisation and the sanitizers bring checks of their own.
#
# The flags are for ELF targets and GNU-style toolchains, so the default is on only where the
# compiler produces ELF (Linux, native or cross); a Windows cross-build starts with it off.
# Either can be overridden with -DTRIGROUPS_HARDENING=ON/OFF.
if(CMAKE_EXECUTABLE_FORMAT STREQUAL "ELF")
  set(trigroups_hardening_default ON)
else()
  set(trigroups_hardening_default OFF)
endif()
option(TRIGROUPS_HARDENING "Harden the optimised builds (on by default for ELF targets)"
  ${trigroups_hardening_default})

if(TRIGROUPS_HARDENING)
  set(trigroups_optimised "$<CONFIG:Release,RelWithDebInfo,MinSizeRel>")
  # -fPIE rather than CMake's position-independent property, which builds the static libraries
  # with -fPIC: they only ever go into these executables, and -fPIC would change their code.
  # A target that is position-independent code (a shared object, the Python module's objects)
  # keeps CMake's -fPIC, which a later -fPIE would override.
  set(trigroups_type "$<TARGET_PROPERTY:TYPE>")
  set(trigroups_shared
    "$<OR:$<STREQUAL:${trigroups_type},SHARED_LIBRARY>,$<STREQUAL:${trigroups_type},MODULE_LIBRARY>>")
  set(trigroups_pic
    "$<OR:${trigroups_shared},$<BOOL:$<TARGET_PROPERTY:POSITION_INDEPENDENT_CODE>>>")
  # _FORTIFY_SOURCE is undefined first: some compilers predefine another level, and a
  # redefinition warns.
  add_compile_options(
    "$<${trigroups_optimised}:$<$<NOT:${trigroups_pic}>:-fPIE>;-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2;-fstack-protector-strong>")
  set(trigroups_executable "$<STREQUAL:${trigroups_type},EXECUTABLE>")
  add_link_options(
    "$<$<AND:${trigroups_optimised},${trigroups_executable}>:-pie>"
    "$<$<AND:${trigroups_optimised},$<OR:${trigroups_executable},${trigroups_shared}>>:LINKER:-z,relro,-z,now>")
endif()
