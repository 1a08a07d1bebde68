# IBM Z, big-endian.
# Debian's s390x-linux-gnu cross compiler, run under qemu-user.
set(KELO_CROSS_TARGET s390x)
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(KELO_TRIPLET s390x-linux-gnu)
include(${CMAKE_CURRENT_LIST_DIR}/kelo_debian_linux.cmake)
