# Run by cpack on the staged trees before they are packed (CPACK_PRE_BUILD_SCRIPTS): one tree
# for an archive, one for each component's .deb. Every package: the programs and the Python
# module lose the .comment section, which holds only the compilers' names, and the static libraries' objects their
# .comment and .note sections, which Debian's tools ask to strip, and the intermediate code of
# GCC's link-time optimisation, which only the build's own programs use; and every folder and
# file gets its mode from here, not from the builder. Each .deb also gets what
# Debian's tools expect: manual pages compressed with gzip -9n, a documentation folder named
# after the package with the copyright file in the machine-readable format in place of
# LICENSE, an upstream and a Debian changelog in place of CHANGELOG.md, and its lintian
# overrides.

function(run)
  execute_process(COMMAND ${ARGN} COMMAND_ERROR_IS_FATAL ANY)
endfunction()

function(remove_comment_sections root)
  if(NOT CPACK_TRIGROUPS_EXECUTABLE_FORMAT STREQUAL "ELF")
    return()
  endif()
  if(NOT CPACK_TRIGROUPS_OBJCOPY)
    message(FATAL_ERROR "no objcopy to remove the .comment sections with")
  endif()
  file(GLOB programs "${root}/${CPACK_TRIGROUPS_BINDIR}/*")
  foreach(program IN LISTS programs)
    run(${CPACK_TRIGROUPS_OBJCOPY} --remove-section=.comment ${program})
  endforeach()
  if(CPACK_TRIGROUPS_PYTHONDIR)
    file(GLOB modules "${root}/${CPACK_TRIGROUPS_PYTHONDIR}/real6/*.so")
    foreach(module IN LISTS modules)
      run(${CPACK_TRIGROUPS_OBJCOPY} --remove-section=.comment ${module})
    endforeach()
  endif()
  file(GLOB archives "${root}/${CPACK_TRIGROUPS_LIBDIR}/*.a")
  foreach(archive IN LISTS archives)
    run(${CPACK_TRIGROUPS_OBJCOPY} --remove-section=.comment --remove-section=.note
      --remove-section=.gnu.lto_* ${archive})
  endforeach()
endfunction()

# Replaces FILE with FILE.gz, without a name or time stamp in the header, so that the same
# input always gives the same bytes.
function(compress file)
  if(NOT CPACK_TRIGROUPS_GZIP)
    message(FATAL_ERROR "no gzip to compress ${file} with")
  endif()
  run(${CPACK_TRIGROUPS_GZIP} -9n ${file})
endfunction()

# "Wed, 23 Dec 2026 00:00:00 +0000" for "2026-12-23": the date form of Debian's changelogs,
# from GNU date, which every Debian system has.
function(debian_date iso out)
  if(NOT iso MATCHES "^[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]$")
    message(FATAL_ERROR "'${iso}' is not a date of the form YYYY-MM-DD")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C date -u -R -d ${iso}
    OUTPUT_VARIABLE date OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  set(${out} "${date}" PARENT_SCOPE)
endfunction()

# The copyright file: LICENSE's copyright line without "Copyright (c)", and the licence's text
# after that line, as one paragraph for every file.
function(write_copyright license out)
  file(READ ${license} text)
  if(NOT text MATCHES "(^|\n)Copyright \\([cC]\\) ([^\n]+)\n\n(.+)$")
    message(FATAL_ERROR "${license} has no copyright line followed by the licence's text")
  endif()
  set(holders "${CMAKE_MATCH_2}")
  string(STRIP "${CMAKE_MATCH_3}" terms)
  # Continuation lines start with a blank; an empty line is written as a lone dot.
  string(REGEX REPLACE "\n[ \t]*\n" "\n.\n" terms "${terms}")
  string(REPLACE "\n" "\n " terms "${terms}")
  file(WRITE ${out}
    "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
    "Upstream-Name: ${CPACK_PACKAGE_NAME}\n"
    "\n"
    "Files: *\n"
    "Copyright: ${holders}\n"
    "License: Expat\n"
    " ${terms}\n")
endfunction()

# The Debian changelog: one entry for every release that CHANGELOG.md dates, newest first, each
# pointing to the upstream changelog. The newest must be the version being packaged, with the
# release date that the build gives.
function(write_debian_changelog changelog out)
  file(STRINGS ${changelog} headings REGEX "^## \\[[^]]+\\]")
  set(releases)
  foreach(heading IN LISTS headings)
    if(heading MATCHES "^## \\[Unreleased\\]")
      continue()
    endif()
    if(NOT heading MATCHES "^## \\[([^]]+)\\] - ([0-9-]+)$")
      message(FATAL_ERROR "${changelog}: '${heading}' is not '## [VERSION] - YYYY-MM-DD'")
    endif()
    list(APPEND releases "${CMAKE_MATCH_1}=${CMAKE_MATCH_2}")
  endforeach()
  if(NOT releases)
    message(FATAL_ERROR "${changelog} dates no release")
  endif()
  set(packaged "${CPACK_PACKAGE_VERSION}=${CPACK_TRIGROUPS_RELEASE_DATE}")
  list(GET releases 0 newest)
  if(NOT newest STREQUAL packaged)
    message(FATAL_ERROR "${changelog}: the newest release is ${newest} (version=date), but "
      "the build is ${packaged}: change CHANGELOG.md or CMakeLists.txt so that they agree")
  endif()

  set(text "")
  list(LENGTH releases count)
  set(position 0)
  foreach(release IN LISTS releases)
    string(REGEX MATCH "^([^=]+)=(.+)$" _ "${release}")
    set(version "${CMAKE_MATCH_1}")
    debian_date("${CMAKE_MATCH_2}" date)
    math(EXPR position "${position} + 1")
    if(position EQUAL count)
      set(note "First packaged release")
    else()
      set(note "New release")
    endif()
    string(APPEND text
      "${CPACK_PACKAGE_NAME} (${version}-${CPACK_DEBIAN_PACKAGE_RELEASE}) unstable; "
      "urgency=medium\n\n"
      "  * ${note}; its changes are in changelog.gz.\n\n"
      " -- ${CPACK_DEBIAN_PACKAGE_MAINTAINER}  ${date}\n")
    if(position LESS count)
      string(APPEND text "\n")
    endif()
  endforeach()
  file(WRITE ${out} "${text}")
endfunction()

# The modes of Debian's packages, whatever the builder's umask and the sources' modes (a tree
# from git archive, unpacked by root, has files of mode 0664, which a copy keeps): folders and
# the programs 0755, every other file 0644. Last, after every file has been staged; each root
# given is a staged tree whose bin folder holds programs.
function(set_modes)
  file(GLOB_RECURSE entries LIST_DIRECTORIES true "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*")
  set(bindirs)
  foreach(root IN LISTS ARGN)
    cmake_path(SET bindir NORMALIZE "${root}/${CPACK_TRIGROUPS_BINDIR}")
    list(APPEND bindirs "${bindir}")
  endforeach()
  set(executable)
  set(readable)
  foreach(entry IN LISTS entries)
    cmake_path(GET entry PARENT_PATH folder)
    cmake_path(NORMAL_PATH folder)
    # (cpack runs this script without the project's policies, so no IN_LIST.)
    list(FIND bindirs "${folder}" bindir_index)
    if(IS_DIRECTORY "${entry}" OR bindir_index GREATER -1)
      list(APPEND executable "${entry}")
    else()
      list(APPEND readable "${entry}")
    endif()
  endforeach()
  if(executable)
    file(CHMOD ${executable} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
      GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  endif()
  if(readable)
    file(CHMOD ${readable} PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  endif()
endfunction()

# What Debian's tools expect of the .deb named package, staged at root.
function(finish_debian_tree root package)
  file(GLOB pages "${root}/${CPACK_TRIGROUPS_MANDIR}/man*/*")
  foreach(page IN LISTS pages)
    compress(${page})
  endforeach()

  set(docdir "${root}/${CPACK_TRIGROUPS_DATADIR}/doc/${package}")
  if(NOT "${root}/${CPACK_TRIGROUPS_DOCDIR}" STREQUAL docdir)
    file(RENAME "${root}/${CPACK_TRIGROUPS_DOCDIR}" ${docdir})
  endif()
  write_copyright(${docdir}/LICENSE ${docdir}/copyright)
  file(REMOVE ${docdir}/LICENSE)
  write_debian_changelog(${docdir}/CHANGELOG.md ${docdir}/changelog.Debian)
  compress(${docdir}/changelog.Debian)
  file(RENAME ${docdir}/CHANGELOG.md ${docdir}/changelog)
  compress(${docdir}/changelog)

  set(overrides "${root}/${CPACK_TRIGROUPS_DATADIR}/lintian/overrides")
  file(MAKE_DIRECTORY ${overrides})
  file(COPY_FILE ${CPACK_TRIGROUPS_LINTIAN_OVERRIDES}/${package}.lintian-overrides
    ${overrides}/${package})
endfunction()

set(roots)
if(CPACK_GENERATOR STREQUAL "DEB")
  foreach(component IN LISTS CPACK_COMPONENTS_ALL)
    cmake_path(SET root NORMALIZE "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/${component}/${CPACK_PACKAGING_INSTALL_PREFIX}")
    string(TOUPPER ${component} name)
    remove_comment_sections(${root})
    finish_debian_tree(${root} ${CPACK_DEBIAN_${name}_PACKAGE_NAME})
    list(APPEND roots "${root}")
  endforeach()
else()
  cmake_path(SET root NORMALIZE "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/${CPACK_PACKAGING_INSTALL_PREFIX}")
  remove_comment_sections(${root})
  list(APPEND roots "${root}")
endif()

set_modes(${roots})
