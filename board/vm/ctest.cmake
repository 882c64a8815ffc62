# Read by ctest ahead of the mipsel build's test files (scripts/test-target
# writes the CTestTestfile.cmake that includes it, then names the build):
# every test's command runs in a guest of the virtual unit through the
# launcher VORN_VM_JOB (board/vm/job), and a test labelled "host only: REASON"
# is disabled, its reason printed. ctest itself schedules and judges the rest
# (timeouts, WILL_FAIL, SKIP_RETURN_CODE, the expressions), as on the workstation.
#
# The arguments are passed on one by one as bracket arguments, so that an
# empty one and one holding a semicolon or a newline stay as they are.

function(add_test name)
  set(code "_add_test([==[${name}]==] [==[${VORN_VM_JOB}]==]")
  math(EXPR last "${ARGC} - 1")
  foreach(i RANGE 1 ${last})
    string(APPEND code " [==[${ARGV${i}}]==]")
  endforeach()
  cmake_language(EVAL CODE "${code})")
endfunction()

function(set_tests_properties name)
  set(code "_set_tests_properties([==[${name}]==]")
  math(EXPR last "${ARGC} - 1")
  foreach(i RANGE 1 ${last})
    string(APPEND code " [==[${ARGV${i}}]==]")
    if(ARGV${i} MATCHES "(^|;)host only: ([^;]*)")
      message("skipped ${name}: ${CMAKE_MATCH_2}")
      string(APPEND code " DISABLED TRUE")
    endif()
  endforeach()
  cmake_language(EVAL CODE "${code})")
endfunction()
