// Expansion engine: the one place that chooses the instruction set behind
// the walk's packed comparisons and its second copy. A new instruction set
// is one more back-end file (the interface of packed_none.h) and one more
// line here.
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

#include "engine/sse42_copy.h"

#endif
