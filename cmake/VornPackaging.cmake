# Installed components and the Debian packages made of them:
#   runtime      libvorncfg1     the shared library
#   development  libvorncfg-dev  headers, pkg-config file, CMake package, the
#                                 section-3 pages (depends on the exact libvorncfg1)
#   tool         vorncfg         the command-line tool, its page and completion
#   doc          libvorncfg-doc  the HTML reference (only where doxygen is found)
#   simulator    vorncfg-sim     board/run as board-run, its interposer and
#                                 files, its page (where the build has board/)
# `cpack -G DEB` in a build tree makes the .deb files for that build's
# architecture (host or mipsel). Every package carries the copyright file and
# the changelog in /usr/share/doc/PACKAGE.

# The library directory. Where the compiler names its multiarch triplet (as
# Debian's native and cross compilers do) it is lib/<triplet> under /usr and
# /usr/local, where the loader, pkg-config and CMake look on such a system;
# GNUInstallDirs chooses it only for /usr, and never for a cross build. Any
# other prefix gets lib, and a CMAKE_INSTALL_LIBDIR of one's own is kept
# (this choice follows the prefix at each configure). The packages, made for
# /usr, take the directory of their build.
if(CMAKE_LIBRARY_ARCHITECTURE AND (CMAKE_INSTALL_LIBDIR STREQUAL "lib"
   OR CMAKE_INSTALL_LIBDIR STREQUAL "$CACHE{VORN_CHOSEN_LIBDIR}"))
  if(CMAKE_INSTALL_PREFIX MATCHES "^/usr(/local)?/?$")
    set(vorn_libdir lib/${CMAKE_LIBRARY_ARCHITECTURE})
  else()
    set(vorn_libdir lib)
  endif()
  set(VORN_CHOSEN_LIBDIR ${vorn_libdir} CACHE INTERNAL "the library directory this file chose")
  set_property(CACHE CMAKE_INSTALL_LIBDIR PROPERTY VALUE ${vorn_libdir})
  set(CMAKE_INSTALL_LIBDIR ${vorn_libdir})
  set(CMAKE_INSTALL_FULL_LIBDIR ${CMAKE_INSTALL_PREFIX}/${vorn_libdir})
endif()

# The pkg-config file finds the prefix from its own place, however deep the
# library directory is (lib, lib/mipsel-linux-gnu).
file(RELATIVE_PATH VORN_PC_TO_PREFIX /p/${CMAKE_INSTALL_LIBDIR}/pkgconfig /p)
string(REGEX REPLACE "/$" "" VORN_PC_TO_PREFIX "${VORN_PC_TO_PREFIX}")

set(vorn_pkg_dir ${PROJECT_BINARY_DIR}/packaging)
set(vorn_pkg_src ${PROJECT_SOURCE_DIR}/packaging)

# Compressed as Debian installs them (gzip -9n: no name, no time stamp, so
# the same page gives the same bytes): the manual pages and the changelog.
#   vorn_gzip(OUT_VAR FILE...) sets OUT_VAR to the .gz files under the build tree.
function(vorn_gzip out)
  set(files "")
  foreach(file IN LISTS ARGN)
    get_filename_component(name ${file} NAME)
    set(gz ${vorn_pkg_dir}/${name}.gz)
    add_custom_command(OUTPUT ${gz}
      COMMAND gzip -9nc ${file} > ${gz}
      DEPENDS ${file}
      VERBATIM)
    list(APPEND files ${gz})
  endforeach()
  set(${out} ${files} PARENT_SCOPE)
endfunction()

# The simulator is built with the tests or the fuzzers (CMakeLists.txt).
if(VORN_TESTS OR VORN_FUZZ)
  set(vorn_simulator ON)
else()
  set(vorn_simulator OFF)
endif()

# Manual pages: the tool's goes with the tool, the headers' (section 3) with
# the headers, the simulator's with the simulator.
vorn_gzip(vorn_tool_pages ${PROJECT_SOURCE_DIR}/man/vorncfg.1)
file(GLOB vorn_header_pages CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/man/*.3)
vorn_gzip(vorn_header_pages ${vorn_header_pages})
vorn_gzip(vorn_simulator_pages ${PROJECT_SOURCE_DIR}/man/board-run.1)
install(FILES ${vorn_tool_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT tool)
install(FILES ${vorn_header_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man3 COMPONENT development)
if(vorn_simulator)
  install(FILES ${vorn_simulator_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT simulator)
endif()

# The Debian changelog names the release this tree builds.
file(STRINGS ${vorn_pkg_src}/changelog vorn_changelog_top LIMIT_COUNT 1)
if(NOT vorn_changelog_top MATCHES "^vorncfg \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "packaging/changelog: the newest entry is not ${PROJECT_VERSION}: ${vorn_changelog_top}")
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${vorn_pkg_src}/changelog)
vorn_gzip(vorn_changelog ${vorn_pkg_src}/changelog)
add_custom_target(vorn_packaging_files ALL
  DEPENDS ${vorn_tool_pages} ${vorn_header_pages} ${vorn_simulator_pages} ${vorn_changelog})

set(vorn_components runtime development tool)
if(VORN_DOXYGEN)
  list(APPEND vorn_components doc)
endif()
if(vorn_simulator)
  list(APPEND vorn_components simulator)
endif()

set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME libvorncfg${PROJECT_VERSION_MAJOR})
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME libvorncfg-dev)
set(CPACK_DEBIAN_TOOL_PACKAGE_NAME vorncfg)
set(CPACK_DEBIAN_DOC_PACKAGE_NAME libvorncfg-doc)
set(CPACK_DEBIAN_SIMULATOR_PACKAGE_NAME vorncfg-sim)
foreach(vorn_component IN LISTS vorn_components)
  string(TOUPPER ${vorn_component} vorn_c)
  set(vorn_package ${CPACK_DEBIAN_${vorn_c}_PACKAGE_NAME})
  install(FILES ${vorn_pkg_src}/copyright ${vorn_changelog}
    DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${vorn_package} COMPONENT ${vorn_component})
  # The exceptions to lintian's rules, each with its reason beside it.
  file(GLOB vorn_overrides CONFIGURE_DEPENDS ${vorn_pkg_src}/${vorn_package}.lintian-overrides)
  if(vorn_overrides)
    install(FILES ${vorn_overrides} RENAME ${vorn_package}
      DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides COMPONENT ${vorn_component})
  endif()
endforeach()

# The library's symbols file and shlibs, from the ABI lists: every name with
# its version node and the release that added it (VORNCFG_1 is 1.0.0,
# VORNCFG_1.N is 1.N.0), so that a program built against this package
# depends on the oldest libvorncfg1 that has every name it uses.
vorn_read_abi(${PROJECT_SOURCE_DIR}/abi/exports.txt ${PROJECT_SOURCE_DIR}/abi/additions.txt vorn_abi)
set(vorn_soname libvorncfg.so.${PROJECT_VERSION_MAJOR})
set(vorn_symbols "${vorn_soname} ${CPACK_DEBIAN_RUNTIME_PACKAGE_NAME} #MINVER#\n")
string(APPEND vorn_symbols "* Build-Depends-Package: ${CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME}\n")
foreach(node IN LISTS vorn_abi_NODES)
  if(node MATCHES "^${VORN_ABI_FIRST_NODE}\\.([0-9]+)$")
    set(vorn_release ${PROJECT_VERSION_MAJOR}.${CMAKE_MATCH_1}.0)
  else()
    set(vorn_release ${PROJECT_VERSION_MAJOR}.0.0)
  endif()
  if(vorn_release VERSION_GREATER PROJECT_VERSION)
    message(FATAL_ERROR "abi/additions.txt: ${node} is newer than this release, ${PROJECT_VERSION}")
  endif()
  string(APPEND vorn_symbols " ${node}@${node} ${vorn_release}\n")
  foreach(name IN LISTS vorn_abi_${node})
    string(APPEND vorn_symbols " ${name}@${node} ${vorn_release}\n")
  endforeach()
  set(vorn_newest_release ${vorn_release})
endforeach()
# The old name of the log writer is also exported without a version, for
# dlsym and references without one (base/log.cpp).
string(APPEND vorn_symbols " log@Base ${PROJECT_VERSION_MAJOR}.0.0\n")
file(WRITE ${vorn_pkg_dir}/symbols.tmp "${vorn_symbols}")
file(COPY_FILE ${vorn_pkg_dir}/symbols.tmp ${vorn_pkg_dir}/symbols ONLY_IF_DIFFERENT)
file(WRITE ${vorn_pkg_dir}/shlibs.tmp
  "libvorncfg ${PROJECT_VERSION_MAJOR} ${CPACK_DEBIAN_RUNTIME_PACKAGE_NAME} (>= ${vorn_newest_release})\n")
file(COPY_FILE ${vorn_pkg_dir}/shlibs.tmp ${vorn_pkg_dir}/shlibs ONLY_IF_DIFFERENT)
configure_file(${vorn_pkg_src}/libvorncfg1.triggers ${vorn_pkg_dir}/triggers COPYONLY)

set(CPACK_PACKAGE_NAME vorncfg)
set(CPACK_PACKAGE_VENDOR "the vorncfg authors")
set(CPACK_PACKAGE_CONTACT "the vorncfg authors <vorncfg@example.org>")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_GENERATOR DEB)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL ${vorn_components})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SOURCE vorncfg)
set(CPACK_DEBIAN_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^mips")
  set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE mipsel)
endif()
set(vorn_deb_version "${PROJECT_VERSION}")
set(CPACK_DEBIAN_PACKAGE_VERSION ${vorn_deb_version})
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# CPack writes no Multi-Arch field: packaging/multi-arch.cmake adds it to the
# packages this names.
set(CPACK_POST_BUILD_SCRIPTS ${vorn_pkg_src}/multi-arch.cmake)

# The packages of the libraries the library and the tool name as NEEDED
# (readelf -d); keep them with the link lines.
set(CPACK_DEBIAN_RUNTIME_PACKAGE_DEPENDS "libc6")
set(CPACK_DEBIAN_RUNTIME_PACKAGE_CONTROL_EXTRA ${vorn_pkg_dir}/shlibs ${vorn_pkg_dir}/symbols ${vorn_pkg_dir}/triggers)
set(CPACK_VORN_MULTI_ARCH_${CPACK_DEBIAN_RUNTIME_PACKAGE_NAME} same)
set(CPACK_DEBIAN_RUNTIME_DESCRIPTION "configuration library of the serial-device server
libvorncfg reads and writes every stored setting of a serial-device server
(the EEPROM and the parameter image on flash), restores factory defaults,
exports and imports the whole configuration as a text file, and drives the
ring-protection and spanning-tree protocol module.

This package holds the shared library libvorncfg.so.${PROJECT_VERSION_MAJOR}.")

set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS "${CPACK_DEBIAN_RUNTIME_PACKAGE_NAME} (= ${vorn_deb_version})")
set(CPACK_VORN_MULTI_ARCH_${CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME} same)
set(CPACK_DEBIAN_DEVELOPMENT_DESCRIPTION "configuration library of the serial-device server - development files
libvorncfg reads and writes every stored setting of a serial-device server,
exports and imports its configuration as text, and drives its ring and
spanning-tree protocols.

This package holds the C99 and C++ headers, the pkg-config file vorncfg.pc,
the CMake package (find_package(vorncfg), target vorncfg::vorncfg) and a
manual page for each header.")

set(CPACK_DEBIAN_TOOL_PACKAGE_SECTION admin)
set(CPACK_DEBIAN_TOOL_PACKAGE_DEPENDS "${CPACK_DEBIAN_RUNTIME_PACKAGE_NAME} (= ${vorn_deb_version}), libc6")
set(CPACK_DEBIAN_TOOL_DESCRIPTION "command-line tool for the settings of the serial-device server
vorncfg reads and writes every setting of a serial-device server by name,
exports and imports the whole configuration as a text file, compares a file
with the unit, and drives the spanning tree and the ERPS rings. Its --json
output serves scripts.

This package holds the tool, its manual page and its bash completion.")

set(CPACK_DEBIAN_DOC_PACKAGE_SECTION doc)
set(CPACK_DEBIAN_DOC_PACKAGE_ARCHITECTURE all)
set(CPACK_VORN_MULTI_ARCH_${CPACK_DEBIAN_DOC_PACKAGE_NAME} foreign)
set(CPACK_DEBIAN_DOC_DESCRIPTION "configuration library of the serial-device server - documentation
libvorncfg reads and writes every stored setting of a serial-device server,
exports and imports its configuration as text, and drives its ring and
spanning-tree protocols.

This package holds the API reference in HTML, with the parameters, the
configuration file and the result codes.")

# The simulator runs programs of its package's machine, whose interposer it
# holds (lib/TRIPLET/vorncfg-sim): the host's natively, and MIPS ones, with
# the mipsel package's interposer, natively on a MIPS system or under
# qemu-user on the workstation, where it is mostly wanted; board-run takes the
# interposer of the program's machine from every vorncfg-sim beside it.
# Depends: bwrap, ip, and the libraries the interposer names as NEEDED.
set(CPACK_DEBIAN_SIMULATOR_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_SIMULATOR_PACKAGE_DEPENDS "bubblewrap, iproute2, libc6, libgcc-s1, libstdc++6")
if(NOT CMAKE_SYSTEM_PROCESSOR MATCHES "^mips")
  set(CPACK_DEBIAN_SIMULATOR_PACKAGE_SUGGESTS "qemu-user")
else()
  set(CPACK_DEBIAN_SIMULATOR_PACKAGE_RECOMMENDS "qemu-user")
endif()
set(CPACK_DEBIAN_SIMULATOR_DESCRIPTION "simulated serial-device server for testing programs
board-run runs any program, one built against libvorncfg included, on a
simulated serial-device server: a bubblewrap sandbox with the unit's EEPROM,
serial-module record, flash files, network interfaces, system log and
protocol module, whose state is a directory to prepare, inspect and keep,
and fault switches for the failures of each device.

This package holds board-run, its manual page, the interposer it preloads
into the program, the unit profiles and the fault list.")
include(CPack)
