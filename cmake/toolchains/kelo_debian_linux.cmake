# Linux on another processor through Debian's cross compiler for the GNU
# triplet KELO_TRIPLET, its libraries in /usr/KELO_TRIPLET.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER ${KELO_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${KELO_TRIPLET}-g++)
set(KELO_CROSS_SYSROOT /usr/${KELO_TRIPLET})
include(${CMAKE_CURRENT_LIST_DIR}/kelo_cross.cmake)
