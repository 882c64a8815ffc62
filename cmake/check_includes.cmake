# Run by the build (cmake -P) before a folder's objects compile: every
# #include "..." or <vorncfg/...> of the folder's files must be the folder's
# own header or one its rule allows; any other header of ours fails the build.
#   -DROOT=source tree  -DFOLDER=folder  -DRULE=file  -DSTAMP=file to touch
# RULE holds the allowed includes, one a line, as globs from the project root
# (store/*.def); see vorn_check_includes in VornFolders.cmake.
cmake_minimum_required(VERSION 3.22)
file(STRINGS ${RULE} allowed)
set(patterns "")
foreach(glob IN LISTS allowed)
  string(REGEX REPLACE "([.+?^$()|\\[\\]])" "\\\\\\1" re "${glob}")
  string(REPLACE "*" "[^/]*" re "${re}")
  list(APPEND patterns "^${re}$")
endforeach()

# The tree's top folders: an include that starts with one of them is ours.
file(GLOB tops LIST_DIRECTORIES true RELATIVE ${ROOT} ${ROOT}/*)
file(GLOB files LIST_DIRECTORIES false ${ROOT}/${FOLDER}/*)
set(bad "")
foreach(file IN LISTS files)
  file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
  foreach(line IN LISTS lines)
    if(line MATCHES "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\"")
      set(header ${CMAKE_MATCH_1})
    elseif(line MATCHES "^[ \t]*#[ \t]*include[ \t]*<(vorncfg/[^>]+)>")
      set(header ${CMAKE_MATCH_1})
    else()
      continue()
    endif()
    string(REGEX REPLACE "/.*" "" top "${header}")
    if(top STREQUAL FOLDER OR (NOT top IN_LIST tops AND NOT top STREQUAL "vorncfg"))
      continue() # our own, or nobody's folder (a header beside the file)
    endif()
    set(ok FALSE)
    foreach(re IN LISTS patterns)
      if(header MATCHES "${re}")
        set(ok TRUE)
        break()
      endif()
    endforeach()
    if(NOT ok)
      file(RELATIVE_PATH where ${ROOT} ${file})
      string(APPEND bad "  ${where}: #include \"${header}\"\n")
    endif()
  endforeach()
endforeach()

if(bad)
  list(JOIN allowed " " list)
  message(FATAL_ERROR "${FOLDER}/ includes headers outside its arrows:\n${bad}"
    "${FOLDER}/ may include its own headers and: ${list}\n"
    "(the table is in ${FOLDER}/CMakeLists.txt; the layering in HACKING.md)")
endif()
file(TOUCH ${STAMP})
