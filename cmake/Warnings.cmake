# Strict warnings for the project's own targets; errors when TRIGROUPS_WERROR is on (the ci presets).
function(trigroups_warnings target)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wpedantic -Wconversion -Wsign-conversion -Wshadow
    -Wold-style-cast -Wcast-qual -Wnon-virtual-dtor -Woverloaded-virtual
    -Wimplicit-fallthrough)
  if(TRIGROUPS_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
