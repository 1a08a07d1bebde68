# Run as a test when the Octave suite is required: fails unless ctest has
# every octave.* test registered, one per tests/octave/test_*.m and the
# demo, so that no part of the suite can drop out of a run unnoticed.
# Usage: cmake -DBUILD_DIR=dir -DSUITE_DIR=dir -P require_suite.cmake
execute_process(COMMAND ${CMAKE_CTEST_COMMAND} -N -R "^octave\\."
  WORKING_DIRECTORY ${BUILD_DIR} OUTPUT_VARIABLE listing RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "ctest -N failed in ${BUILD_DIR}")
endif()
file(GLOB suite_files ${SUITE_DIR}/test_*.m)
set(expected octave.demo)
foreach(file ${suite_files})
  get_filename_component(name ${file} NAME_WE)
  list(APPEND expected octave.${name})
endforeach()
set(missing)
foreach(name ${expected})
  string(REPLACE "." "\\." pattern ${name})
  if(NOT listing MATCHES "Test +#[0-9]+: ${pattern}\n")
    list(APPEND missing ${name})
  endif()
endforeach()
list(LENGTH expected count)
if(missing)
  message(FATAL_ERROR "Octave suite required, but not registered: ${missing}")
endif()
message(STATUS "All ${count} Octave tests are registered")
