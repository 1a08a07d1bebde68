# Time-outs and scratch folders of the test suites, in one place.
#
# Time-outs are sized for a slow machine of two cores that runs other
# builds beside the tests. KELO_TEST_TIMEOUT_SCALE multiplies every one of
# them for a slower machine (or an instrumented build); the environment
# variable of that name, read at each configuration, wins over the cache.
# `ctest --timeout` cannot do this: it does not override a test's own
# TIMEOUT.
set(KELO_TEST_TIMEOUT_SCALE 1 CACHE STRING
  "Factor on every test time-out (environment variable of the same name wins)")
set(kelo_timeout_scale ${KELO_TEST_TIMEOUT_SCALE})
if(DEFINED ENV{KELO_TEST_TIMEOUT_SCALE})
  set(kelo_timeout_scale $ENV{KELO_TEST_TIMEOUT_SCALE})
endif()
if(NOT kelo_timeout_scale MATCHES "^[0-9]+(\\.[0-9]+)?$" OR kelo_timeout_scale EQUAL 0)
  message(FATAL_ERROR "KELO_TEST_TIMEOUT_SCALE must be a positive number, "
    "got '${kelo_timeout_scale}'")
endif()

# Base time-outs in seconds. A test that compiles all eleven deliverables
# took 756 s on one shared core; a compiles test gets twice that.
set(KELO_TIMEOUT_COMPILES_ALL 1800)
set(KELO_TIMEOUT_LONG 600)
set(KELO_TIMEOUT_SUITE 300)
set(KELO_TIMEOUT_SHORT 120)

# kelo_test_timeout(TEST SECONDS): SECONDS times the scale, rounded up.
function(kelo_test_timeout test seconds)
  math(EXPR milli "${seconds} * 1000")
  string(REGEX MATCH "^[0-9]+" whole "${kelo_timeout_scale}")
  string(REGEX MATCH "\\.[0-9]+$" fraction "${kelo_timeout_scale}")
  # math() has integers only: the scale in thousandths.
  string(SUBSTRING "${fraction}0000" 1 3 thousandths)
  math(EXPR scaled "(${milli} * (${whole} * 1000 + ${thousandths}) + 999999) / 1000000")
  set_tests_properties(${test} PROPERTIES TIMEOUT ${scaled})
endfunction()

# The command prefix that gives a test its own scratch folder as TMPDIR,
# build/scratch/NAME, emptied when the test starts: kelo_in_scratch(NAME OUT).
set(KELO_SCRATCH_ROOT ${CMAKE_BINARY_DIR}/scratch)
function(kelo_in_scratch name out)
  set(${out} bash ${CMAKE_SOURCE_DIR}/tests/support/in_scratch.sh
      ${KELO_SCRATCH_ROOT}/${name} PARENT_SCOPE)
endfunction()
