# The API reference when doxygen is there: HTML under <build>/docs/html, from
# the public headers and the references docs/ generates from the tables (the
# parameters, the configuration file, the result codes). Warnings are
# errors, so the build and the test that builds it fail on an export
# without a comment. It is part of every build, as libvorncfg-doc ships it.
find_program(VORN_DOXYGEN doxygen)
if(VORN_DOXYGEN)
  set(VORN_DOCS_OUTPUT ${PROJECT_BINARY_DIR}/docs)
  set(VORN_DOCS_INPUT
    ${PROJECT_SOURCE_DIR}/docs/mainpage.md
    ${PROJECT_SOURCE_DIR}/docs/parameters.md
    ${PROJECT_SOURCE_DIR}/docs/config-file.md
    ${PROJECT_SOURCE_DIR}/docs/result-codes.md)
  list(JOIN VORN_DOCS_INPUT " " VORN_DOCS_INPUT_LINE)
  configure_file(${PROJECT_SOURCE_DIR}/docs/Doxyfile.in ${VORN_DOCS_OUTPUT}/Doxyfile @ONLY)
  file(GLOB vorn_public_headers CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/include/vorncfg/*.h)
  # Written afresh, so that no page of an older run is installed.
  add_custom_command(OUTPUT ${VORN_DOCS_OUTPUT}/html/index.html
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${VORN_DOCS_OUTPUT}/html
    COMMAND ${VORN_DOXYGEN} ${VORN_DOCS_OUTPUT}/Doxyfile
    DEPENDS ${VORN_DOCS_OUTPUT}/Doxyfile ${VORN_DOCS_INPUT} ${vorn_public_headers}
    WORKING_DIRECTORY ${VORN_DOCS_OUTPUT}
    COMMENT "API reference in ${VORN_DOCS_OUTPUT}/html"
    VERBATIM)
  add_custom_target(docs ALL DEPENDS ${VORN_DOCS_OUTPUT}/html/index.html)
  install(DIRECTORY ${VORN_DOCS_OUTPUT}/html
    DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/libvorncfg-doc COMPONENT doc)
endif()
