// Expansion engine: the one place that chooses the back-end of the walk's
// packed comparisons, the instruction set the whole build assumes. A new
// one is one more back-end file (the interface and constants of
// packed_none.h) and one more line here; the copies of the walk taken at
// run time are the rows of instruction_sets.h.
#ifndef KELO_PACKED_BACKEND_H
#define KELO_PACKED_BACKEND_H

// SSE2: on every x86-64 processor and on 32-bit x86 built with SSE2.
// KELO_WALK_PORTABLE leaves it out, so a build here runs the scalar loops
// that other processors run.
#if (defined(__SSE2__) || defined(_M_X64)) && !defined(KELO_WALK_PORTABLE)
#include "engine/packed_sse2.h"
#else
#include "engine/packed_none.h"
#endif

#endif
