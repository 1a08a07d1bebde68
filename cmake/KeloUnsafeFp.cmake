# Only for the check that the same-bits corpus catches unsafe arithmetic
# (make cross-unsafe): KELO_UNSAFE_FP=contract lets the compiler fuse
# multiply-add, x87 evaluates in the 80-bit x87 registers of 32-bit x86
# (past the guard in kernels/evaluation_method.h). Edits KELO_FP_FLAGS.
set(KELO_UNSAFE_FP "" CACHE STRING "Deliberately unsafe arithmetic: contract or x87")
if(KELO_UNSAFE_FP STREQUAL "contract")
  list(REMOVE_ITEM KELO_FP_FLAGS -ffp-contract=off)
  list(APPEND KELO_FP_FLAGS -ffp-contract=fast)
elseif(KELO_UNSAFE_FP STREQUAL "x87")
  list(APPEND KELO_FP_FLAGS -mfpmath=387 -DKELO_ALLOW_EXCESS_PRECISION)
elseif(NOT KELO_UNSAFE_FP STREQUAL "")
  message(FATAL_ERROR "KELO_UNSAFE_FP must be empty, contract or x87")
endif()
