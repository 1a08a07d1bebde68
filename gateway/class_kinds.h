// Gateway: the kinds of class the routes tell apart, named once.
#ifndef KELO_CLASS_KINDS_H
#define KELO_CLASS_KINDS_H

#include "boundary/host_boundary.h"

namespace kelo {

inline bool isIntegerClass(mxClassID classId) {
  switch (classId) {
    case mxINT8_CLASS: case mxUINT8_CLASS: case mxINT16_CLASS:
    case mxUINT16_CLASS: case mxINT32_CLASS: case mxUINT32_CLASS:
    case mxINT64_CLASS: case mxUINT64_CLASS:
      return true;
    default:
      return false;
  }
}

// Full arrays of these classes are plain planes that a route can read or
// copy; every other class (cells, structs, handles, objects) stays with
// the host.
inline bool isPlainClass(mxClassID classId) {
  return classId == mxDOUBLE_CLASS || classId == mxSINGLE_CLASS ||
         classId == mxLOGICAL_CLASS || classId == mxCHAR_CLASS || isIntegerClass(classId);
}

}  // namespace kelo

#endif
