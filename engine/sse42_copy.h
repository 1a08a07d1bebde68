// Expansion engine: the second, SSE4.2 copy of the logical walks that the
// packed comparisons do not serve. With the x86-64 baseline (SSE2) the
// compiler cannot narrow double comparisons to bytes in vector registers,
// so those loops stay scalar; SSE4.2 lets them vectorise. The copy is
// taken once per call where the processor has it, so the deliverables
// still run on any x86-64 processor. KELO_WALK_BASELINE_ONLY (and
// KELO_WALK_PORTABLE) leave it out, so that the baseline copy runs here.
#ifndef KELO_SSE42_COPY_H
#define KELO_SSE42_COPY_H

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__)) && \
    !defined(KELO_WALK_BASELINE_ONLY) && !defined(KELO_WALK_PORTABLE)
#define KELO_LOGICAL_WALK_SSE42 1

// A function compiled for SSE4.2 (and kept out of line).
#define KELO_SSE42_FUNCTION __attribute__((noinline, target("sse4.2")))

namespace kelo {

// Asked once per call.
inline bool processorHasSse42() { return __builtin_cpu_supports("sse4.2"); }

}  // namespace kelo
#endif

#endif
