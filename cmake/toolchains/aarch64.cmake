# 64-bit ARM: contracts a*b+c into fused multiply-add unless told not to,
# so it shows whether -ffp-contract=off reaches every kernel.
# Debian's aarch64-linux-gnu cross compiler, run under qemu-user.
set(KELO_CROSS_TARGET aarch64)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(KELO_TRIPLET aarch64-linux-gnu)
include(${CMAKE_CURRENT_LIST_DIR}/kelo_debian_linux.cmake)
