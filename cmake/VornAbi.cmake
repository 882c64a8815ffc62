# Builds the linker version script from the ABI lists, so that the lists in
# abi/ are the single statement of what the library exports.
function(vorn_read_abi_list file out)
  file(STRINGS ${file} lines)
  set(names "")
  foreach(line IN LISTS lines)
    string(STRIP "${line}" line)
    if(line STREQUAL "" OR line MATCHES "^#")
      continue()
    endif()
    # additions.txt carries a reason after the name
    string(REGEX REPLACE "[ \t].*$" "" name "${line}")
    list(APPEND names ${name})
  endforeach()
  set(${out} ${names} PARENT_SCOPE)
endfunction()

function(vorn_version_script target)
  set(all "")
  foreach(f IN LISTS ARGN)
    vorn_read_abi_list(${f} names)
    list(APPEND all ${names})
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${f})
  endforeach()
  list(REMOVE_DUPLICATES all)
  list(SORT all)
  set(body "VORNCFG_1 {\n  global:\n")
  foreach(n IN LISTS all)
    string(APPEND body "    ${n};\n")
  endforeach()
  string(APPEND body "  local:\n    *;\n};\n")
  set(map ${PROJECT_BINARY_DIR}/vorncfg.map)
  file(WRITE ${map}.tmp "${body}")
  file(COPY_FILE ${map}.tmp ${map} ONLY_IF_DIFFERENT)
  target_link_options(${target} PRIVATE -Wl,--version-script=${map})
  # clang leaves the sanitizer runtime to the executable, so a sanitized
  # clang build of a shared library has undefined runtime symbols by design.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" OR NOT (VORN_SANITIZE OR VORN_FUZZ))
    target_link_options(${target} PRIVATE -Wl,--no-undefined)
  endif()
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${map})
endfunction()

# The library's calls of its own functions bind inside it, as glibc's do: the
# dynamic list names the only symbols that stay interposable (the hooks and
# data objects given). Every other function, and every other data object, is
# bound locally at link time, whichever compiler made the reference: no symbol
# lookup at load, and a program's function or object of the same name is not
# the library's (a program's `int baud_rate` cannot stand in for the library's
# table of texts). The rule tables reach a program's copy relocation because
# the library fills it as well (config_text/rule_table.cpp).
#   vorn_bind_inside(TARGET HOOK...)
function(vorn_bind_inside target)
  set(body "{\n")
  foreach(n IN LISTS ARGN)
    string(APPEND body "  ${n};\n")
  endforeach()
  string(APPEND body "};\n")
  set(list ${PROJECT_BINARY_DIR}/vorncfg.hooks)
  file(WRITE ${list}.tmp "${body}")
  file(COPY_FILE ${list}.tmp ${list} ONLY_IF_DIFFERENT)
  target_link_options(${target} PRIVATE LINKER:--dynamic-list=${list})
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${list})
endfunction()
