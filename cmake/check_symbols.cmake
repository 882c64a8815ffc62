# Run by the build (cmake -P) once every folder's objects are compiled and
# before the library is linked: every symbol a folder's objects leave
# undefined must be defined by the folder itself, by a folder it USES, by the
# ground floor (base/), or outside the library (libc, the compiler's runtime);
# or be an exported function or object declared in a public header the
# folder may include. Includes are checked before compiling
# (check_includes.cmake); this catches what they cannot: a declaration
# written by hand, or an inline function of an allowed header that calls
# into a folder the caller may not reach.
#   -DNM=nm of the toolchain  -DFOLDERS=file (written by vorn_check_folder_symbols)
#   -DROOT=source tree  -DSTAMP=file to touch
cmake_minimum_required(VERSION 3.22)
include(${FOLDERS}) # vorn_folders, vorn_objects_<f>, vorn_uses_<f>

# nm -A -P -g: "object: name type [value size]", external symbols only.
foreach(f IN LISTS vorn_folders)
  execute_process(COMMAND ${NM} -A -P -g ${vorn_objects_${f}}
    OUTPUT_VARIABLE out RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${NM} failed on the objects of ${f}/: ${err}")
  endif()
  string(REPLACE ";" "\\;" out "${out}")
  string(REPLACE "\n" ";" lines "${out}")
  set(undefined_${f} "")
  foreach(line IN LISTS lines)
    if(NOT line MATCHES "^(.*): ([^ ]+) ([A-Za-z])( |$)")
      continue()
    endif()
    set(object ${CMAKE_MATCH_1})
    set(name ${CMAKE_MATCH_2})
    set(type ${CMAKE_MATCH_3})
    if(type MATCHES "^[Uwv]$")
      get_filename_component(object ${object} NAME)
      list(APPEND undefined_${f} "${name}|${object}")
    else()
      list(APPEND defined_${name} ${f})
    endif()
  endforeach()
endforeach()

# The exported names, and the public header that declares each.
set(exported "")
foreach(list_file abi/exports.txt abi/additions.txt)
  file(STRINGS ${ROOT}/${list_file} rows REGEX "^[A-Za-z_]")
  foreach(row IN LISTS rows)
    string(REGEX REPLACE "[ \t].*$" "" name "${row}")
    set(exported_${name} TRUE)
  endforeach()
endforeach()
file(GLOB headers ${ROOT}/include/vorncfg/*.h)
foreach(h IN LISTS headers)
  get_filename_component(hname ${h} NAME_WE)
  file(READ ${h} text)
  string(REGEX MATCHALL "[A-Za-z_][A-Za-z0-9_]*[ \t]*[(;[]" tokens "${text}")
  foreach(t IN LISTS tokens)
    string(REGEX REPLACE "[ \t]*[(;[]$" "" t "${t}")
    list(APPEND declared_in_${t} ${hname})
  endforeach()
endforeach()

set(bad "")
foreach(f IN LISTS vorn_folders)
  set(allowed ${f} base ${vorn_uses_${f}})
  foreach(entry IN LISTS undefined_${f})
    string(REGEX REPLACE "\\|[^|]*$" "" name "${entry}")
    string(REGEX REPLACE "^.*\\|" "" object "${entry}")
    if(NOT DEFINED defined_${name})
      continue() # outside the library
    endif()
    set(ok FALSE)
    foreach(d IN LISTS defined_${name})
      if(d IN_LIST allowed)
        set(ok TRUE)
      endif()
    endforeach()
    if(NOT ok AND exported_${name})
      foreach(hname IN LISTS declared_in_${name})
        if(hname IN_LIST allowed)
          set(ok TRUE)
        endif()
      endforeach()
    endif()
    if(NOT ok)
      list(REMOVE_DUPLICATES defined_${name})
      list(JOIN defined_${name} "/, " where)
      string(APPEND bad "  ${f}/${object} uses ${name}, defined in ${where}/\n")
    endif()
  endforeach()
endforeach()

if(bad)
  message(FATAL_ERROR "library folders link to symbols outside their arrows:\n${bad}"
    "(a folder may use its own symbols, base/'s, those of the folders it USES in its "
    "CMakeLists.txt, and exported ones its public headers declare; the layering in README.md)")
endif()
file(TOUCH ${STAMP})
