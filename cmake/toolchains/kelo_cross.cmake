# Shared by the toolchain files beside it; each sets KELO_CROSS_TARGET
# (the name `make cross TARGET=...` takes) and its compilers first.
# Programs of the build run through tools/emulate, which knows how to run
# each target here (wine, qemu-user, or directly).
set(CMAKE_CROSSCOMPILING_EMULATOR
    ${CMAKE_CURRENT_LIST_DIR}/../../tools/emulate ${KELO_CROSS_TARGET})
set(CMAKE_FIND_ROOT_PATH ${KELO_CROSS_SYSROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# GoogleTest is compiled for the target from Debian's sources.
set(KELO_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH
    "GoogleTest sources, built for the target")
