# Help texts: writes matlab/kelo_<name>.m, the help file of each row of
# gateway/operators.def, from one template per kind of row
# (matlab/help/operator.m.in, function.m.in), the shared sections of
# matlab/help/common.txt and the fragment of the function itself,
# matlab/help/<name>.txt: its title, its lead, its rules (the formula, or
# what the host decides), its examples and its tests.
#
# The generated files are committed, not made in the build tree: kelo_build
# runs inside MATLAB from a source tree that has never seen CMake, and the
# Octave package is packed from the sources alone, so the files they ship
# must already be there. The build runs this script into the build tree
# and the test docs.help_generated fails when the committed files differ.
#
#   cmake -DKELO_SOURCE_DIR=. -DKELO_HELP_OUTPUT=matlab -P cmake/KeloHelp.cmake
#       writes the files (make help);
#   cmake -DKELO_SOURCE_DIR=. -DKELO_HELP_CHECK=matlab -P cmake/KeloHelp.cmake
#       writes nothing and fails, naming each file that is missing or that
#       differs from what the generator gives.
#
# A fragment is a list of sections, each opened by a line "@@ <section>"
# and running to the next such line. Help text is written without the
# leading "%   " that the generator puts before each line; tests are the
# raw "%!" lines of Octave's test blocks.
cmake_minimum_required(VERSION 3.20)

if(NOT KELO_SOURCE_DIR)
  message(FATAL_ERROR "KeloHelp: set KELO_SOURCE_DIR")
endif()
if(NOT KELO_HELP_OUTPUT AND NOT KELO_HELP_CHECK)
  message(FATAL_ERROR "KeloHelp: set KELO_HELP_OUTPUT or KELO_HELP_CHECK")
endif()
set(help_dir ${KELO_SOURCE_DIR}/matlab/help)

# The text of section NAME of TEXT, without its trailing newline; empty
# when the section is absent.
function(kelo_help_section text name out)
  string(FIND "\n${text}" "\n@@ ${name}\n" start)
  if(start EQUAL -1)
    set(${out} "" PARENT_SCOPE)
    return()
  endif()
  string(LENGTH "@@ ${name}\n" header)
  math(EXPR start "${start} + ${header}")
  string(SUBSTRING "${text}" ${start} -1 rest)
  string(FIND "\n${rest}" "\n@@ " stop)
  if(NOT stop EQUAL -1)
    string(SUBSTRING "${rest}" 0 ${stop} rest)
  endif()
  string(REGEX REPLACE "\n+$" "" rest "${rest}")
  set(${out} "${rest}" PARENT_SCOPE)
endfunction()

# Help text as comment lines: "%   " before each line, "%" alone on an
# empty one.
function(kelo_help_comment text out)
  if(text STREQUAL "")
    set(${out} "%" PARENT_SCOPE)
    return()
  endif()
  string(REPLACE "\n" "\n%   " text "%   ${text}")
  string(REGEX REPLACE "%   \n" "%\n" text "${text}\n")
  string(REGEX REPLACE "%   \n" "%\n" text "${text}")
  string(REGEX REPLACE "\n$" "" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

file(READ ${KELO_SOURCE_DIR}/gateway/operators.def rows)
file(READ ${help_dir}/common.txt common)
file(READ ${help_dir}/operator.m.in operator_template)
file(READ ${help_dir}/function.m.in function_template)
foreach(section "expansion errors" "function route" where "Double paragraph" "Double bullet"
                "Logical paragraph" "Logical bullet")
  kelo_help_section("${common}" "${section}" text)
  string(REPLACE " " "_" key "${section}")
  kelo_help_comment("${text}" common_${key})
endforeach()

# Each row: its name and, for an operator, its result class.
string(REGEX MATCHALL "\nKELO_OPERATOR\\([a-z0-9]+, *[A-Za-z0-9]+, *[A-Za-z0-9]+, *[A-Za-z]+\\)"
       operator_rows "\n${rows}")
string(REGEX MATCHALL "\nKELO_FUNCTION\\([a-z0-9]+," function_rows "\n${rows}")
set(entries)
foreach(row ${operator_rows})
  string(REGEX REPLACE "^\nKELO_OPERATOR\\(([a-z0-9]+),.*, *([A-Za-z]+)\\)$" "operator:\\1:\\2" entry "${row}")
  list(APPEND entries ${entry})
endforeach()
foreach(row ${function_rows})
  string(REGEX REPLACE "^\nKELO_FUNCTION\\(([a-z0-9]+),$" "function:\\1:" entry "${row}")
  list(APPEND entries ${entry})
endforeach()
if(NOT operator_rows OR NOT function_rows)
  message(FATAL_ERROR "KeloHelp: no KELO_OPERATOR or KELO_FUNCTION rows in gateway/operators.def")
endif()

set(problems "")
foreach(entry ${entries})
  string(REPLACE ":" ";" fields "${entry}")
  list(GET fields 0 kind)
  list(GET fields 1 name)
  set(fragment_file ${help_dir}/${name}.txt)
  if(NOT EXISTS ${fragment_file})
    string(APPEND problems "  matlab/help/${name}.txt: no fragment for the row of ${name}\n")
    continue()
  endif()
  file(READ ${fragment_file} fragment)
  kelo_help_section("${fragment}" title title)
  kelo_help_section("${fragment}" lead lead)
  kelo_help_section("${fragment}" rules rules)
  kelo_help_section("${fragment}" examples examples)
  kelo_help_section("${fragment}" tests tests)
  # A function computed by kelo itself says so in a route of its own, in
  # place of the shared paragraph of the functions that delegate.
  kelo_help_section("${fragment}" route route)
  if(route STREQUAL "")
    set(route "${common_function_route}")
  else()
    kelo_help_comment("${route}" route)
  endif()
  foreach(part title lead examples)
    if("${${part}}" STREQUAL "")
      string(APPEND problems "  matlab/help/${name}.txt: no section ${part}\n")
    endif()
  endforeach()
  kelo_help_comment("${lead}" lead)
  kelo_help_comment("${examples}" examples)
  if(kind STREQUAL "operator")
    list(GET fields 2 result)
    kelo_help_comment("${rules}" rules)
    set(text "${operator_template}")
    string(REPLACE "@RESULT_PARAGRAPH@" "${common_${result}_paragraph}" text "${text}")
    string(REPLACE "@RESULT_BULLET@" "${common_${result}_bullet}" text "${text}")
    string(TOLOWER "${result}" result_class)
    string(REPLACE "@RESULT_CLASS@" "${result_class}" text "${text}")
  else()
    # A function's rules are optional paragraphs, each followed by an
    # empty comment line before its examples.
    if(NOT rules STREQUAL "")
      kelo_help_comment("${rules}" rules)
      string(APPEND rules "\n%")
    endif()
    set(text "${function_template}")
    foreach(part column row class "class column" "class row")
      kelo_help_section("${fragment}" "${part}" value)
      if(value STREQUAL "")
        string(APPEND problems "  matlab/help/${name}.txt: no section ${part}\n")
      endif()
      string(TOUPPER "${part}" key)
      string(REPLACE " " "_" key "${key}")
      string(REPLACE "@${key}@" "${value}" text "${text}")
    endforeach()
  endif()
  if(NOT rules STREQUAL "")
    string(APPEND rules "\n")
  endif()
  string(REPLACE "@ROUTE@\n" "${route}\n%\n" text "${text}")
  string(REPLACE "@RULES@\n" "${rules}" text "${text}")
  string(REPLACE "@TITLE@" "${title}" text "${text}")
  string(REPLACE "@LEAD@" "${lead}" text "${text}")
  string(REPLACE "@EXAMPLES@" "${examples}" text "${text}")
  string(REPLACE "@EXPANSION_ERRORS@" "${common_expansion_errors}" text "${text}")
  string(REPLACE "@WHERE@" "${common_where}" text "${text}")
  # Tests of the function's own after the template's; none leaves no line.
  if(tests STREQUAL "")
    string(REPLACE "\n@TESTS@\n" "\n" text "${text}")
  else()
    string(REPLACE "@TESTS@" "${tests}" text "${text}")
  endif()
  string(TOUPPER "${name}" upper)
  string(REPLACE "@UNAME@" "${upper}" text "${text}")
  string(REPLACE "@NAME@" "${name}" text "${text}")
  string(REGEX REPLACE "\n+$" "" text "${text}")
  string(APPEND text "\n")

  if(KELO_HELP_OUTPUT)
    set(file ${KELO_HELP_OUTPUT}/kelo_${name}.m)
    set(old "")
    if(EXISTS ${file})
      file(READ ${file} old)
    endif()
    # Written only when it changes, so that what copies it is not redone.
    if(NOT old STREQUAL text)
      file(WRITE ${file} "${text}")
    endif()
  else()
    set(file ${KELO_HELP_CHECK}/kelo_${name}.m)
    if(NOT EXISTS ${file})
      string(APPEND problems "  ${file}: missing\n")
    else()
      file(READ ${file} old)
      if(NOT old STREQUAL text)
        string(APPEND problems "  ${file}: differs from the generator's output\n")
      endif()
    endif()
  endif()
endforeach()

if(NOT problems STREQUAL "")
  if(KELO_HELP_CHECK)
    message(FATAL_ERROR "The help files are not what matlab/help and "
      "gateway/operators.def give (run `make help` and commit the result):\n${problems}")
  endif()
  message(WARNING "Help files not generated:\n${problems}")
endif()
