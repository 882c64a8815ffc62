# Fails when FILE, stripped (with STRIP, into a copy), is larger than MAX
# bytes: what the unit's flash holds of it. Prints the size.
#   -DSTRIP=strip  -DFILE=binary  -DMAX=bytes  -DCOPY=scratch path
execute_process(COMMAND ${STRIP} -o ${COPY} ${FILE} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cannot strip ${FILE}")
endif()
file(SIZE ${COPY} size)
file(REMOVE ${COPY})
message(STATUS "${FILE} stripped: ${size} bytes (at most ${MAX})")
if(size GREATER MAX)
  message(FATAL_ERROR "${FILE} stripped is ${size} bytes, more than ${MAX}")
endif()
