// Host boundary: the one place that names the host, below every other
// layer. The engine, the gateway and the plug-ins reach libmx and libmex
// through this header, so another host means another mex.h only.
#ifndef KELO_HOST_BOUNDARY_H
#define KELO_HOST_BOUNDARY_H

#include <mex.h>

// The error call never returns (it unwinds to the host), but not every
// host's mex.h says so (Octave's does not); callers rely on it.
#if defined(__GNUC__)
extern "C" void mexErrMsgTxt(const char* message) __attribute__((noreturn));
#endif

// The deliverables export mexFunction alone; everything else is hidden.
// On Windows a module-definition file names the one export instead, as
// MATLAB's does: a dllexport here would add a second, undecorated name to
// the 32-bit DLL, whose entry point is _mexFunction.
#if defined(_WIN32)
#define KELO_EXPORT
#else
#define KELO_EXPORT __attribute__((visibility("default")))
#endif

#endif
