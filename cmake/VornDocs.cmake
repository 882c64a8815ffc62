# The API reference (target docs) when doxygen is there: HTML under
# <build>/docs/html, from the public headers. Warnings are errors, so the
# test that builds it fails on an export without a comment.
find_program(VORN_DOXYGEN doxygen)
if(VORN_DOXYGEN)
  set(VORN_DOCS_OUTPUT ${PROJECT_BINARY_DIR}/docs)
  configure_file(${PROJECT_SOURCE_DIR}/docs/Doxyfile.in ${VORN_DOCS_OUTPUT}/Doxyfile @ONLY)
  add_custom_target(docs
    COMMAND ${VORN_DOXYGEN} ${VORN_DOCS_OUTPUT}/Doxyfile
    WORKING_DIRECTORY ${VORN_DOCS_OUTPUT}
    COMMENT "API reference in ${VORN_DOCS_OUTPUT}/html"
    VERBATIM)
endif()
