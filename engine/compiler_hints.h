// Expansion engine: what the walk tells the compiler, and which
// instruction-set copies of the walk a build holds.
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

// Comparisons packed in SSE2 registers: on every x86-64 processor and on
// 32-bit x86 built with SSE2. KELO_WALK_PORTABLE leaves them out, so a
// build here runs the scalar loops that other processors run.
#if (defined(__SSE2__) || defined(_M_X64)) && !defined(KELO_WALK_PORTABLE)
#define KELO_PACKED_SSE2 1
#endif

// A second copy of the logical walks that the packed comparisons do not
// serve, built for SSE4.2 and taken once per call where the processor has
// it. KELO_WALK_BASELINE_ONLY (and KELO_WALK_PORTABLE) leave it out, so
// that the baseline copy runs here.
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__)) && \
    !defined(KELO_WALK_BASELINE_ONLY) && !defined(KELO_WALK_PORTABLE)
#define KELO_LOGICAL_WALK_SSE42 1
#endif

#endif
