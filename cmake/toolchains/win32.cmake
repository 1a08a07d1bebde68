# Windows x86 (32-bit): i686-w64-mingw32, run under wine. SSE2 arithmetic,
# never x87 (see kernels/evaluation_method.h).
set(KELO_CROSS_TARGET win32)
set(CMAKE_SYSTEM_PROCESSOR x86)
set(KELO_MINGW i686-w64-mingw32)
set(CMAKE_C_FLAGS_INIT "-msse2 -mfpmath=sse")
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse")
include(${CMAKE_CURRENT_LIST_DIR}/kelo_mingw.cmake)
