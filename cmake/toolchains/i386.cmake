# 32-bit x86 Linux: Debian's i686-linux-gnu cross compiler, SSE2 arithmetic,
# never x87 (see kernels/evaluation_method.h). Programs name the cross
# sysroot's loader and libraries, so they run directly on an x86-64 kernel
# without i386 packages of the host.
set(KELO_CROSS_TARGET i386)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(KELO_TRIPLET i686-linux-gnu)
set(CMAKE_C_FLAGS_INIT "-msse2 -mfpmath=sse")
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse")
set(CMAKE_EXE_LINKER_FLAGS_INIT
    "-Wl,--dynamic-linker=/usr/${KELO_TRIPLET}/lib/ld-linux.so.2 -Wl,-rpath,/usr/${KELO_TRIPLET}/lib")
include(${CMAKE_CURRENT_LIST_DIR}/kelo_debian_linux.cmake)
