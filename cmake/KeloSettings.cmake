# Reads the deliverables' build settings (deliverables.txt) and the
# operator list (the KELO_OPERATOR rows of gateway/operators.def), the one
# place of each, into KELO_OPERATORS (KELO_LOGICAL_OPERATORS: those with a
# logical result), KELO_CORE_SOURCES, KELO_OPTIMISE,
# KELO_FP_FLAGS and KELO_DEFINES; the KELO_FUNCTION rows into KELO_FUNCTIONS
# and their deliverables' sources into KELO_DELEGATING_CORE_SOURCES.
set(KELO_SETTINGS_FILE ${CMAKE_SOURCE_DIR}/deliverables.txt)
set(KELO_OPERATORS_FILE ${CMAKE_SOURCE_DIR}/gateway/operators.def)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
  ${KELO_SETTINGS_FILE} ${KELO_OPERATORS_FILE})

# kelo_setting(key out): the words after "key =" as a list.
function(kelo_setting key out)
  file(STRINGS ${KELO_SETTINGS_FILE} lines REGEX "^${key} *=")
  list(LENGTH lines count)
  if(NOT count EQUAL 1)
    message(FATAL_ERROR "deliverables.txt: expected one '${key} =' line")
  endif()
  string(REGEX REPLACE "^${key} *= *" "" value "${lines}")
  separate_arguments(value UNIX_COMMAND "${value}")
  set(${out} ${value} PARENT_SCOPE)
endfunction()

file(STRINGS ${KELO_OPERATORS_FILE} rows REGEX "^KELO_OPERATOR\\(")
set(KELO_OPERATORS)
set(KELO_LOGICAL_OPERATORS)
foreach(row ${rows})
  string(REGEX REPLACE "^KELO_OPERATOR\\(([a-z]+),.*" "\\1" name "${row}")
  list(APPEND KELO_OPERATORS ${name})
  if(row MATCHES ", *Logical\\) *$")
    list(APPEND KELO_LOGICAL_OPERATORS ${name})
  endif()
endforeach()

file(STRINGS ${KELO_OPERATORS_FILE} rows REGEX "^KELO_FUNCTION\\(")
set(KELO_FUNCTIONS)
foreach(row ${rows})
  string(REGEX REPLACE "^KELO_FUNCTION\\(([a-z0-9]+),.*" "\\1" name "${row}")
  list(APPEND KELO_FUNCTIONS ${name})
endforeach()

kelo_setting(delegating_core delegating_core)
set(KELO_DELEGATING_CORE_SOURCES)
foreach(file ${delegating_core})
  list(APPEND KELO_DELEGATING_CORE_SOURCES ${CMAKE_SOURCE_DIR}/${file})
endforeach()

kelo_setting(core core)
set(KELO_CORE_SOURCES)
foreach(file ${core})
  list(APPEND KELO_CORE_SOURCES ${CMAKE_SOURCE_DIR}/${file})
endforeach()
kelo_setting(optimise KELO_OPTIMISE)
kelo_setting(fp KELO_FP_FLAGS)
kelo_setting(defines KELO_DEFINES)
