# Builds the linker version script from the ABI lists, so that the lists in
# abi/ are the single statement of what the library exports.

# Every name of abi/exports.txt is in the first version node; each name of
# abi/additions.txt names its node after it: VORNCFG_1 for the names of 1.0.0,
# then VORNCFG_1.1, VORNCFG_1.2, ... for the names each minor release adds.
#   vorn_read_abi(EXPORTS ADDITIONS PREFIX) sets PREFIX_NODES, the nodes that
#   hold a name, oldest first, and PREFIX_<node>, the sorted names of each.
set(VORN_ABI_FIRST_NODE VORNCFG_1)
function(vorn_read_abi exports additions prefix)
  set(nodes ${VORN_ABI_FIRST_NODE})
  foreach(file IN ITEMS ${exports} ${additions})
    file(STRINGS ${file} lines)
    foreach(line IN LISTS lines)
      string(STRIP "${line}" line)
      if(line STREQUAL "" OR line MATCHES "^#")
        continue()
      endif()
      if("${file}" STREQUAL "${exports}")
        set(name "${line}")
        set(node ${VORN_ABI_FIRST_NODE})
      elseif(line MATCHES "^([^ \t]+)[ \t]+(${VORN_ABI_FIRST_NODE}(\\.[1-9][0-9]*)?)([ \t]|$)")
        set(name ${CMAKE_MATCH_1})
        set(node ${CMAKE_MATCH_2})
      else()
        message(FATAL_ERROR "${file}: \"${line}\" is not a name, its version node (VORNCFG_1, VORNCFG_1.1, ...) and its reason")
      endif()
      if(DEFINED node_of_${name})
        message(FATAL_ERROR "${file}: ${name} is listed twice")
      endif()
      set(node_of_${name} ${node})
      list(APPEND nodes ${node})
      list(APPEND names_${node} ${name})
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES nodes)
  list(SORT nodes COMPARE NATURAL)
  foreach(node IN LISTS nodes)
    list(SORT names_${node})
    set(${prefix}_${node} ${names_${node}} PARENT_SCOPE)
  endforeach()
  set(${prefix}_NODES ${nodes} PARENT_SCOPE)
endfunction()

# The linker version script of TARGET from the two lists: one node per
# version that holds a name, each inheriting the one before, and every other
# symbol local. A version with no name gets no node.
#   vorn_version_script(TARGET EXPORTS ADDITIONS)
function(vorn_version_script target exports additions)
  vorn_read_abi(${exports} ${additions} abi)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${exports} ${additions})
  set(body "")
  set(previous "")
  foreach(node IN LISTS abi_NODES)
    string(APPEND body "${node} {\n  global:\n")
    foreach(n IN LISTS abi_${node})
      string(APPEND body "    ${n};\n")
    endforeach()
    if(previous STREQUAL "")
      string(APPEND body "  local:\n    *;\n};\n")
    else()
      string(APPEND body "} ${previous};\n")
    endif()
    set(previous ${node})
  endforeach()
  set(map ${CMAKE_CURRENT_BINARY_DIR}/${target}.map)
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
