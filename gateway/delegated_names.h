// Gateway: the names a delegating deliverable may be bound to: the
// functions of the KELO_FUNCTION rows and the eleven operators (their
// delegating forms serve the overloads of the other classes).
#ifndef KELO_DELEGATED_NAMES_H
#define KELO_DELEGATED_NAMES_H

namespace kelo {

#define KELO_OPERATOR(name, id, family, result) #name,
#define KELO_FUNCTION(name, id) #name,
inline constexpr const char* kDelegatedNames[] = {
#include "gateway/operators.def"
};
#undef KELO_FUNCTION
#undef KELO_OPERATOR

constexpr bool sameText(const char* x, const char* y) {
  while (*x != '\0' && *x == *y) ++x, ++y;
  return *x == *y;
}

// Lets a build bound to a misspelt name fail at compile time.
constexpr bool isDelegatedName(const char* name) {
  for (const char* known : kDelegatedNames)
    if (sameText(known, name)) return true;
  return false;
}

}  // namespace kelo

#endif
