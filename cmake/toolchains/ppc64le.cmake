# POWER, little-endian.
# Debian's powerpc64le-linux-gnu cross compiler, run under qemu-user.
set(KELO_CROSS_TARGET ppc64le)
set(CMAKE_SYSTEM_PROCESSOR ppc64le)
set(KELO_TRIPLET powerpc64le-linux-gnu)
include(${CMAKE_CURRENT_LIST_DIR}/kelo_debian_linux.cmake)
