# Builds the eleven deliverables against one host's mex.h: each a shared
# library with no "lib" prefix that exports mexFunction and nothing else:
# through a version script on ELF platforms, through a module-definition
# file on Windows (32-bit Windows names the export _mexFunction).
# The operators, core sources and settings come from KeloSettings.cmake.
if(WIN32 AND CMAKE_SIZEOF_VOID_P EQUAL 4)
  set(KELO_EXPORTS_FILE ${CMAKE_SOURCE_DIR}/cmake/mexfunction32.def)
  set(KELO_EXPORTS_OPTION ${KELO_EXPORTS_FILE})
elseif(WIN32)
  set(KELO_EXPORTS_FILE ${CMAKE_SOURCE_DIR}/cmake/mexfunction.def)
  set(KELO_EXPORTS_OPTION ${KELO_EXPORTS_FILE})
else()
  set(KELO_EXPORTS_FILE ${CMAKE_SOURCE_DIR}/cmake/mexfunction.map)
  set(KELO_EXPORTS_OPTION -Wl,--version-script=${KELO_EXPORTS_FILE})
endif()

# The file suffix of a deliverable: MATLAB's MEX file extension for the
# platform (`mexext`), so the build writes the very files a release ships
# and the stand-in host loads them by that name; the shared-module suffix
# where MATLAB has none (the Linux cross targets other than x86-64).
if(WIN32 AND CMAKE_SIZEOF_VOID_P EQUAL 4)
  set(KELO_DELIVERABLE_SUFFIX .mexw32)
elseif(WIN32)
  set(KELO_DELIVERABLE_SUFFIX .mexw64)
elseif(APPLE AND CMAKE_SYSTEM_PROCESSOR MATCHES "arm64")
  set(KELO_DELIVERABLE_SUFFIX .mexmaca64)
elseif(APPLE)
  set(KELO_DELIVERABLE_SUFFIX .mexmaci64)
elseif(CMAKE_SYSTEM_NAME STREQUAL "Linux" AND CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64)$")
  set(KELO_DELIVERABLE_SUFFIX .mexa64)
else()
  set(KELO_DELIVERABLE_SUFFIX ${CMAKE_SHARED_MODULE_SUFFIX})
endif()

# The platform of MATLAB's binary releases that this build's deliverables
# ship for (`make dist`), or empty: only a build of the files as released
# (the signed 32-bit dimension type, the full walk, safe arithmetic, no
# instrumentation, optimised) ships. tools/dist.sh reads the verdict from
# <build>/kelo_release.txt, written at the end of the configuration.
set(KELO_DIST_PLATFORM "")
if(KELO_HOST_MWSIZE STREQUAL "I32" AND KELO_WALK STREQUAL "full" AND NOT KELO_SANITIZE
   AND KELO_UNSAFE_FP STREQUAL "" AND CMAKE_BUILD_TYPE STREQUAL "Release")
  if(KELO_DELIVERABLE_SUFFIX STREQUAL ".mexa64")
    set(KELO_DIST_PLATFORM glnxa64)
  elseif(KELO_DELIVERABLE_SUFFIX STREQUAL ".mexw64")
    set(KELO_DIST_PLATFORM win64)
  elseif(KELO_DELIVERABLE_SUFFIX STREQUAL ".mexw32")
    set(KELO_DIST_PLATFORM win32)
  endif()
endif()

# On x86-64 Linux every deliverable source is compiled with the header
# that binds memcpy to its GLIBC_2.2.5 version (see the header). Not in
# sanitizer and fuzzing builds, whose run-times replace memcpy and which
# never ship.
set(KELO_GLIBC_FLOOR_OPTIONS)
if(CMAKE_SYSTEM_NAME STREQUAL "Linux" AND CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64)$"
   AND NOT KELO_SANITIZE AND NOT KELO_FUZZ)
  set(KELO_GLIBC_FLOOR_OPTIONS -include ${CMAKE_SOURCE_DIR}/cmake/kelo_glibc_floor.h)
endif()

# The two helpers below read the K_* arguments of the function that calls
# them (INCLUDES, LIBRARIES, COMPILE_OPTIONS, LINK_OPTIONS, SUFFIX,
# OUTPUT_DIR): every deliverable of one call is built the same way.

# kelo_deliverable_core(CORE SOURCES...): the static library of the sources
# that every deliverable of one route shares, with the floating-point flags.
function(kelo_deliverable_core core)
  add_library(${core} STATIC ${ARGN})
  target_include_directories(${core} PUBLIC ${CMAKE_SOURCE_DIR} ${K_INCLUDES})
  target_link_libraries(${core} PUBLIC ${K_LIBRARIES})
  target_compile_options(${core} PUBLIC
    $<$<CONFIG:Release>:${KELO_OPTIMISE}> ${KELO_FP_FLAGS} ${KELO_GLIBC_FLOOR_OPTIONS}
    ${K_COMPILE_OPTIONS})
  target_compile_definitions(${core} PUBLIC ${KELO_DEFINES})
  set_target_properties(${core} PROPERTIES
    CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
endfunction()

# kelo_deliverable_module(TARGET OUTPUT_NAME CORE SOURCE): one deliverable,
# a module named OUTPUT_NAME that exports mexFunction alone. No run path:
# the host has loaded libmx and libmex before it opens a deliverable, and a
# shipped file must not name a folder of the machine that built it.
function(kelo_deliverable_module target output_name core source)
  add_library(${target} MODULE ${source})
  target_link_libraries(${target} PRIVATE ${core} ${K_LIBRARIES})
  target_link_options(${target} PRIVATE
    ${KELO_EXPORTS_OPTION} -Wl,--no-undefined ${K_LINK_OPTIONS})
  set_target_properties(${target} PROPERTIES
    PREFIX "" SUFFIX "${K_SUFFIX}" OUTPUT_NAME ${output_name}
    LIBRARY_OUTPUT_DIRECTORY ${K_OUTPUT_DIR}
    CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON
    SKIP_BUILD_RPATH ON LINK_DEPENDS ${KELO_EXPORTS_FILE})
endfunction()

# kelo_add_deliverables(TARGET_PREFIX p OUTPUT_DIR d SUFFIX s
#                       INCLUDES dirs... LIBRARIES libs... [COMPILE_OPTIONS ...]
#                       [OPERATORS ops...])   (default: all eleven)
function(kelo_add_deliverables)
  cmake_parse_arguments(K "" "TARGET_PREFIX;OUTPUT_DIR;SUFFIX"
                        "INCLUDES;LIBRARIES;COMPILE_OPTIONS;LINK_OPTIONS;OPERATORS" ${ARGN})
  if(NOT K_OPERATORS)
    set(K_OPERATORS ${KELO_OPERATORS})
  endif()
  set(core ${K_TARGET_PREFIX}kelo_core)
  set(targets)
  kelo_deliverable_core(${core} ${KELO_CORE_SOURCES})
  foreach(op ${K_OPERATORS})
    set(target ${K_TARGET_PREFIX}kelo_${op})
    kelo_deliverable_module(${target} kelo_${op} ${core}
      ${CMAKE_SOURCE_DIR}/plugins/kelo_${op}.cpp)
    list(APPEND targets ${target})
  endforeach()
  set(KELO_DELIVERABLE_TARGETS ${targets} PARENT_SCOPE)
endfunction()

# kelo_add_delegating_deliverables(TARGET_PREFIX p OUTPUT_DIR d SUFFIX s
#                                  INCLUDES dirs... LIBRARIES libs...
#                                  [COMPILE_OPTIONS ...] [LINK_OPTIONS ...])
# The deliverables of the delegating route: kelo_<name> for each
# KELO_FUNCTION row, and kelo_delegating_<op> for each operator (the forms
# that the overloads of the other classes install). One source, bound to
# its name by a definition; no kernels but max's and min's, so the others
# compile in moments.
# Sets KELO_DELEGATING_TARGETS.
function(kelo_add_delegating_deliverables)
  cmake_parse_arguments(K "" "TARGET_PREFIX;OUTPUT_DIR;SUFFIX"
                        "INCLUDES;LIBRARIES;COMPILE_OPTIONS;LINK_OPTIONS" ${ARGN})
  set(core ${K_TARGET_PREFIX}kelo_delegating_core)
  kelo_deliverable_core(${core} ${KELO_DELEGATING_CORE_SOURCES})
  set(targets)
  set(bindings)
  foreach(name ${KELO_FUNCTIONS})
    list(APPEND bindings "kelo_${name}:${name}")
  endforeach()
  foreach(op ${KELO_OPERATORS})
    list(APPEND bindings "kelo_delegating_${op}:${op}")
  endforeach()
  foreach(binding ${bindings})
    string(REPLACE ":" ";" parts "${binding}")
    list(GET parts 0 deliverable)
    list(GET parts 1 name)
    set(target ${K_TARGET_PREFIX}${deliverable})
    kelo_deliverable_module(${target} ${deliverable} ${core}
      ${CMAKE_SOURCE_DIR}/plugins/kelo_delegating.cpp)
    target_compile_definitions(${target} PRIVATE KELO_DELEGATED_NAME=${name})
    list(APPEND targets ${target})
  endforeach()
  set(KELO_DELEGATING_TARGETS ${targets} PARENT_SCOPE)
endfunction()
