# How users find the Real6 library: `cmake --install` puts, in the install component
# `development`,
#   the headers of include/ (trigroups/real6.h and trigroups/real6/*.h) in CMAKE_INSTALL_INCLUDEDIR;
#   the archives libtrigroups-real6.a (arithmetic, doubles, decimal output) and
#   libtrigroups-real6-text.a (texts and parse) in CMAKE_INSTALL_LIBDIR;
#   a CMake package, find_package(trigroups) with the target trigroups::real6, in
#   CMAKE_INSTALL_LIBDIR/cmake/trigroups; and a pkg-config file, trigroups-real6, in
#   CMAKE_INSTALL_LIBDIR/pkgconfig.
# Both the package and the pkg-config file name their paths relative to where they lie, so the
# installed tree can move.
include(CMakePackageConfigHelpers)

set_target_properties(trigroups_real6 PROPERTIES OUTPUT_NAME trigroups-real6
  EXPORT_NAME real6_arithmetic)
set_target_properties(trigroups_real6_text PROPERTIES OUTPUT_NAME trigroups-real6-text
  EXPORT_NAME real6_text)
# An archive for users holds machine code that any compiler's linker takes. Where the build
# optimises at link time, GCC's objects carry that code beside their intermediate code, which
# the build's own programs still optimise across and the packages strip
# (cmake/PackageStaging.cmake); another compiler's archives are built without it.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  target_compile_options(trigroups_real6 PRIVATE
    $<$<BOOL:$<TARGET_PROPERTY:INTERPROCEDURAL_OPTIMIZATION>>:-ffat-lto-objects>)
  target_compile_options(trigroups_real6_text PRIVATE
    $<$<BOOL:$<TARGET_PROPERTY:INTERPROCEDURAL_OPTIMIZATION>>:-ffat-lto-objects>)
else()
  set_target_properties(trigroups_real6 trigroups_real6_text PROPERTIES
    INTERPROCEDURAL_OPTIMIZATION OFF)
endif()

# trigroups::real6, what users link: both archives and the headers.
add_library(trigroups_real6_library INTERFACE)
target_link_libraries(trigroups_real6_library INTERFACE trigroups_real6_text trigroups_real6)
set_target_properties(trigroups_real6_library PROPERTIES EXPORT_NAME real6)
add_library(trigroups::real6 ALIAS trigroups_real6_library)

install(TARGETS trigroups_real6 trigroups_real6_text trigroups_real6_library
  EXPORT trigroupsTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT development)
install(DIRECTORY include/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT development)

set(packagedir ${CMAKE_INSTALL_LIBDIR}/cmake/trigroups)
install(EXPORT trigroupsTargets NAMESPACE trigroups:: DESTINATION ${packagedir}
  COMPONENT development)
configure_package_config_file(trigroupsConfig.cmake.in
  ${CMAKE_CURRENT_BINARY_DIR}/trigroupsConfig.cmake INSTALL_DESTINATION ${packagedir})
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/trigroupsConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/trigroupsConfig.cmake
  ${CMAKE_CURRENT_BINARY_DIR}/trigroupsConfigVersion.cmake
  DESTINATION ${packagedir} COMPONENT development)

# The prefix as the path from the pkg-config file's folder up: "../../.." from
# lib/x86_64-linux-gnu/pkgconfig.
if(IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}" OR IS_ABSOLUTE "${CMAKE_INSTALL_INCLUDEDIR}")
  message(FATAL_ERROR "CMAKE_INSTALL_LIBDIR and CMAKE_INSTALL_INCLUDEDIR must be relative to "
    "the prefix, for the pkg-config file trigroups-real6.pc")
endif()
string(REGEX REPLACE "[^/]+" ".." TRIGROUPS_PC_PREFIX_FROM_FILE "${CMAKE_INSTALL_LIBDIR}/pkgconfig")
configure_file(trigroups-real6.pc.in ${CMAKE_CURRENT_BINARY_DIR}/trigroups-real6.pc @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/trigroups-real6.pc
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT development)
