# Installed components and the Debian packages made of them:
#   runtime      libvorncfg1     the shared library
#   development  libvorncfg-dev  headers, pkg-config file, CMake package, the
#                                 simulator's page (depends on the exact libvorncfg1)
#   tool         vorncfg         the command-line tool, its page and completion
# `cpack -G DEB` in a build tree makes the three .deb files for that build's
# architecture (host or mipsel).

# The pkg-config file finds the prefix from its own place, however deep the
# library directory is (lib, lib/mipsel-linux-gnu).
file(RELATIVE_PATH VORN_PC_TO_PREFIX /p/${CMAKE_INSTALL_LIBDIR}/pkgconfig /p)
string(REGEX REPLACE "/$" "" VORN_PC_TO_PREFIX "${VORN_PC_TO_PREFIX}")

# Manual pages: the tool's goes with the tool, the others with the headers.
file(GLOB vorn_man_pages CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/man/*.1)
foreach(page IN LISTS vorn_man_pages)
  get_filename_component(name ${page} NAME)
  if(name STREQUAL "vorncfg.1")
    set(component tool)
  else()
    set(component development)
  endif()
  install(FILES ${page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT ${component})
endforeach()

set(CPACK_PACKAGE_NAME vorncfg)
set(CPACK_PACKAGE_VENDOR "the vorncfg authors")
set(CPACK_PACKAGE_CONTACT "the vorncfg authors <vorncfg@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "configuration and management library of the serial-device server")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL runtime development tool)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION libs)
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^mips")
  set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE mipsel)
endif()
set(vorn_deb_version "${PROJECT_VERSION}")
set(CPACK_DEBIAN_PACKAGE_VERSION ${vorn_deb_version})

set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME libvorncfg${PROJECT_VERSION_MAJOR})
# The packages of the libraries the library and the tool name as NEEDED
# (readelf -d); keep them with the link lines.
set(CPACK_DEBIAN_RUNTIME_PACKAGE_DEPENDS "libc6")
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME libvorncfg-dev)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS "libvorncfg${PROJECT_VERSION_MAJOR} (= ${vorn_deb_version})")
set(CPACK_DEBIAN_TOOL_PACKAGE_NAME vorncfg)
set(CPACK_DEBIAN_TOOL_PACKAGE_SECTION admin)
set(CPACK_DEBIAN_TOOL_PACKAGE_DEPENDS "libvorncfg${PROJECT_VERSION_MAJOR} (= ${vorn_deb_version}), libc6, libstdc++6")
set(CPACK_COMPONENT_RUNTIME_DESCRIPTION "the shared library libvorncfg.so.${PROJECT_VERSION_MAJOR}")
set(CPACK_COMPONENT_DEVELOPMENT_DESCRIPTION "headers, pkg-config file and CMake package of libvorncfg")
set(CPACK_COMPONENT_TOOL_DESCRIPTION "vorncfg, the command-line tool over libvorncfg")
include(CPack)
