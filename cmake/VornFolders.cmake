# The library's folders: each is an object library, compiled as the shared
# library is and combined into it, and each declares which other folders it
# uses. The build checks those arrows before a folder compiles, so a folder
# cannot reach another's internals by accident (HACKING.md, the folders and
# their arrows), and again on the compiled objects' symbols before the library
# links.

set(VORN_CHECK_INCLUDES ${CMAKE_CURRENT_LIST_DIR}/check_includes.cmake)
set(VORN_CHECK_SYMBOLS ${CMAKE_CURRENT_LIST_DIR}/check_symbols.cmake)

# vorn_check_includes(FOLDER TARGETS target... [USES folder...] [INTERNALS header...])
#   Before the targets compile, every include of FOLDER's files must be the
#   folder's own header, the public header (vorncfg/NAME.h) of the folder or of
#   a folder it USES, or one of the INTERNALS (paths from the project root,
#   * matches within a name); any other header of the project fails the build.
function(vorn_check_includes folder)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "TARGETS;USES;INTERNALS")
  set(allowed vorncfg/${folder}.h)
  foreach(used IN LISTS arg_USES)
    list(APPEND allowed vorncfg/${used}.h)
  endforeach()
  list(APPEND allowed ${arg_INTERNALS})
  list(JOIN allowed "\n" rule)
  set(rule_file ${CMAKE_CURRENT_BINARY_DIR}/${folder}_includes.txt)
  file(CONFIGURE OUTPUT ${rule_file} CONTENT "${rule}\n" @ONLY)
  file(GLOB files CONFIGURE_DEPENDS LIST_DIRECTORIES false ${PROJECT_SOURCE_DIR}/${folder}/*)
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${folder}_includes.checked)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DROOT=${PROJECT_SOURCE_DIR} -DFOLDER=${folder}
      -DRULE=${rule_file} -DSTAMP=${stamp} -P ${VORN_CHECK_INCLUDES}
    DEPENDS ${files} ${rule_file} ${VORN_CHECK_INCLUDES}
    COMMENT "Checking the includes of ${folder}/"
    VERBATIM)
  add_custom_target(vorn_${folder}_includes DEPENDS ${stamp})
  foreach(t IN LISTS arg_TARGETS)
    add_dependencies(${t} vorn_${folder}_includes)
  endforeach()
endfunction()

# vorn_library_folder(NAME [USES folder...] [INTERNALS header...])
#   The object library vorn_NAME for the folder's sources (target_sources in
#   the folder), compiled with what the shared library vorncfg is compiled with
#   (its options, definitions, include directories, visibility) as
#   position-independent code, and combined into vorncfg; its includes are
#   checked as vorn_check_includes says, abi/export.h and the ground floor's
#   headers (base/) being allowed to all.
function(vorn_library_folder name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "USES;INTERNALS")
  set(t vorn_${name})
  add_library(${t} OBJECT)
  set_target_properties(${t} PROPERTIES POSITION_INDEPENDENT_CODE ON)
  foreach(p C_VISIBILITY_PRESET CXX_VISIBILITY_PRESET VISIBILITY_INLINES_HIDDEN)
    get_target_property(v vorncfg ${p})
    if(v)
      set_property(TARGET ${t} PROPERTY ${p} ${v})
    endif()
  endforeach()
  target_compile_options(${t} PRIVATE $<TARGET_PROPERTY:vorncfg,COMPILE_OPTIONS>)
  target_compile_definitions(${t} PRIVATE $<TARGET_PROPERTY:vorncfg,COMPILE_DEFINITIONS>)
  target_include_directories(${t} PRIVATE $<TARGET_PROPERTY:vorncfg,INCLUDE_DIRECTORIES>)
  target_sources(vorncfg PRIVATE $<TARGET_OBJECTS:${t}>)
  vorn_check_includes(${name} TARGETS ${t} USES ${arg_USES} INTERNALS abi/export.h base/*.h ${arg_INTERNALS})
  set_property(GLOBAL APPEND PROPERTY VORN_FOLDERS ${name})
  set_property(GLOBAL PROPERTY VORN_FOLDER_USES_${name} ${arg_USES})
endfunction()

# vorn_check_folder_symbols()
#   After the last folder: before vorncfg links, the objects of every folder
#   may leave undefined only symbols of the folder itself, of base/, of the
#   folders it USES, of nothing of ours, or exported ones that a public header
#   the folder may include declares (check_symbols.cmake).
function(vorn_check_folder_symbols)
  get_property(folders GLOBAL PROPERTY VORN_FOLDERS)
  set(content "set(vorn_folders ${folders})\n")
  set(objects "")
  foreach(f IN LISTS folders)
    get_property(uses GLOBAL PROPERTY VORN_FOLDER_USES_${f})
    string(APPEND content "set(vorn_uses_${f} ${uses})\n"
      "set(vorn_objects_${f} \"$<JOIN:$<TARGET_OBJECTS:vorn_${f}>,;>\")\n")
    list(APPEND objects $<TARGET_OBJECTS:vorn_${f}>)
  endforeach()
  set(list_file ${PROJECT_BINARY_DIR}/vorn_folder_objects.cmake)
  file(GENERATE OUTPUT ${list_file} CONTENT "${content}")
  set(stamp ${PROJECT_BINARY_DIR}/vorn_folder_symbols.checked)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DNM=${CMAKE_NM} -DFOLDERS=${list_file} -DROOT=${PROJECT_SOURCE_DIR}
      -DSTAMP=${stamp} -P ${VORN_CHECK_SYMBOLS}
    DEPENDS ${objects} ${list_file} ${VORN_CHECK_SYMBOLS} ${PROJECT_SOURCE_DIR}/abi/exports.txt
      ${PROJECT_SOURCE_DIR}/abi/additions.txt
    COMMENT "Checking the symbols each library folder links to"
    VERBATIM)
  add_custom_target(vorn_folder_symbols DEPENDS ${stamp})
  foreach(f IN LISTS folders)
    add_dependencies(vorn_folder_symbols vorn_${f})
  endforeach()
  add_dependencies(vorncfg vorn_folder_symbols)
endfunction()

# vorn_link_objects(TARGET FOLDER SOURCE...)
#   Links the objects of the named sources (without extension) of a library
#   folder into TARGET, for a test or fuzzer that calls their internals, so
#   they are compiled once, as the library compiles them.
function(vorn_link_objects target folder)
  list(JOIN ARGN "|" names)
  target_sources(${target} PRIVATE
    "$<FILTER:$<TARGET_OBJECTS:vorn_${folder}>,INCLUDE,/(${names})\\.[a-z]+\\.o(bj)?$>")
endfunction()
