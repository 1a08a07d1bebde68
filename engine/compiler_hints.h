// Expansion engine: what the walk tells the compiler. Which instruction
// sets it uses is chosen in packed_backend.h.
#ifndef KELO_COMPILER_HINTS_H
#define KELO_COMPILER_HINTS_H

// C's planes never overlap A's or B's (C is created for the call): the
// loops that write C say so, so GCC vectorises them without an overlap
// test per pass. (Clang's equivalent demands vectorisation and warns
// where a loop does not pay; its own overlap tests serve.)
#if defined(__GNUC__) && !defined(__clang__)
#define KELO_NO_OVERLAP _Pragma("GCC ivdep")
#else
#define KELO_NO_OVERLAP
#endif

// The walk's loops are inlined into each walk instance whatever the
// compiler's size estimate, so that each instance, including one built
// for another instruction set, holds its own loops.
#if defined(__GNUC__)
#define KELO_WALK_INLINE inline __attribute__((always_inline))
#else
#define KELO_WALK_INLINE inline
#endif

// A function kept out of line: each block walk is compiled once, not
// inlined into every caller.
#if defined(__GNUC__)
#define KELO_NOINLINE __attribute__((noinline))
#elif defined(_MSC_VER)
#define KELO_NOINLINE __declspec(noinline)
#else
#define KELO_NOINLINE
#endif

// Hides a loop counter's value from the optimiser, so that the loop over
// short runs is not vectorised across runs (gathering each operand lane
// by lane) and each run's own elements are vectorised instead.
#if defined(__GNUC__)
#define KELO_OPAQUE(counter) __asm__("" : "+r"(counter))
#else
#define KELO_OPAQUE(counter) (void)0
#endif

// Unrolls the next loop, whose trip count is a constant, completely: the
// packed comparisons choose each lane's source at compile time.
#if defined(__clang__)
#define KELO_UNROLL_FULLY _Pragma("unroll")
#elif defined(__GNUC__)
#define KELO_UNROLL_FULLY _Pragma("GCC unroll 64")
#else
#define KELO_UNROLL_FULLY
#endif

#endif
