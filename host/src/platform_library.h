// Stand-in host: the platform's way of opening a shared library and finding
// a symbol in it, behind three calls (platform_library.cpp).
#ifndef KELO_PLATFORM_LIBRARY_H
#define KELO_PLATFORM_LIBRARY_H

#include <string>

namespace kelohost {

// The opened library, or nullptr with the platform's message in *error.
void* openLibrary(const std::string& path, std::string* error);
void* findSymbol(void* library, const char* name);
void closeLibrary(void* library);

// The name under which a deliverable exports its entry point.
const char* entryPointName();

}  // namespace kelohost

#endif
