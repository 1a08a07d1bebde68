# Windows x64: x86_64-w64-mingw32, run under wine.
set(KELO_CROSS_TARGET win64)
set(CMAKE_SYSTEM_PROCESSOR AMD64)
set(KELO_MINGW x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/kelo_mingw.cmake)
