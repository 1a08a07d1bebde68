// Stand-in host: shared libraries through dlopen on POSIX systems and
// LoadLibrary on Windows. 32-bit Windows plug-ins export the entry point
// with the C decoration of that platform, _mexFunction.
#include "platform_library.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace kelohost {

#ifdef _WIN32

void* openLibrary(const std::string& path, std::string* error) {
  HMODULE library = LoadLibraryA(path.c_str());
  if (library == nullptr) {
    char text[512] = "";
    FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                   nullptr, GetLastError(), 0, text, sizeof text, nullptr);
    *error = path + ": " + text;
    while (!error->empty() && (error->back() == '\n' || error->back() == '\r'))
      error->pop_back();
  }
  return reinterpret_cast<void*>(library);
}

void* findSymbol(void* library, const char* name) {
  return reinterpret_cast<void*>(
      GetProcAddress(static_cast<HMODULE>(library), name));
}

void closeLibrary(void* library) { FreeLibrary(static_cast<HMODULE>(library)); }

const char* entryPointName() {
#ifdef _WIN64
  return "mexFunction";
#else
  return "_mexFunction";
#endif
}

#else

void* openLibrary(const std::string& path, std::string* error) {
  void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) *error = dlerror();
  return library;
}

void* findSymbol(void* library, const char* name) { return dlsym(library, name); }

void closeLibrary(void* library) { dlclose(library); }

const char* entryPointName() { return "mexFunction"; }

#endif

}  // namespace kelohost
