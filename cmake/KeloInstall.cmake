# Install: what a user takes from a build. The stand-in host's .so files are
# test artefacts bound to libkelohost and stay in the build tree.
#
#   lib/kelo/octave/   the Octave MEX files (when Octave was found), their
#                      help files beside them (help reads the .m file next
#                      to a MEX file) and kelo_overload with the operator
#                      list it reads; addpath it in Octave.
#   share/kelo/        kelo_build, kelo_overload and the help files in
#                      matlab/, with the sources they compile in the same
#                      layout as the repository, for MATLAB or any Octave.
#   share/doc/kelo/    LICENSE and README.md.
include(GNUInstallDirs)

set(KELO_INSTALL_OCTAVE_DIR ${CMAKE_INSTALL_LIBDIR}/kelo/octave)
set(KELO_INSTALL_KIT_DIR ${CMAKE_INSTALL_DATADIR}/kelo)

# The help files, and the one function they all call when a call reaches
# one of them instead of its MEX file.
set(kelo_help_files ${CMAKE_SOURCE_DIR}/matlab/kelo_missing_mex.m)
foreach(op ${KELO_OPERATORS})
  list(APPEND kelo_help_files ${CMAKE_SOURCE_DIR}/matlab/kelo_${op}.m)
endforeach()

if(TARGET octave_kelo_plus)
  set(kelo_octave_targets)
  foreach(op ${KELO_OPERATORS})
    list(APPEND kelo_octave_targets octave_kelo_${op})
  endforeach()
  install(TARGETS ${kelo_octave_targets}
    LIBRARY DESTINATION ${KELO_INSTALL_OCTAVE_DIR})
  install(FILES ${kelo_help_files} ${CMAKE_SOURCE_DIR}/matlab/kelo_overload.m
    ${KELO_OPERATORS_FILE} DESTINATION ${KELO_INSTALL_OCTAVE_DIR})
endif()

install(FILES ${kelo_help_files}
  ${CMAKE_SOURCE_DIR}/matlab/kelo_build.m
  ${CMAKE_SOURCE_DIR}/matlab/kelo_overload.m
  DESTINATION ${KELO_INSTALL_KIT_DIR}/matlab)
install(FILES ${KELO_SETTINGS_FILE} DESTINATION ${KELO_INSTALL_KIT_DIR})
foreach(dir plugins boundary engine gateway kernels)
  install(DIRECTORY ${CMAKE_SOURCE_DIR}/${dir}
    DESTINATION ${KELO_INSTALL_KIT_DIR}
    FILES_MATCHING PATTERN "*.h" PATTERN "*.def" PATTERN "*.cpp")
endforeach()
install(FILES ${CMAKE_SOURCE_DIR}/LICENSE ${CMAKE_SOURCE_DIR}/README.md
  DESTINATION ${CMAKE_INSTALL_DOCDIR})
