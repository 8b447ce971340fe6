// Every exported function, by name, as a pointer of its exact type: taken
// from the library linked into the program, or looked up in a loaded one
// (dlsym, GetProcAddress), so that the same rows can run through either.
#pragma once

#include <tuple>

#include "bcxlib.h"

namespace bcx::invoke {

struct Api {
#define BCX_EXPORT(name, bytes) decltype(&::name) name = nullptr;
#include "frame/exports.inc"
#undef BCX_EXPORT
};

// The library linked into this program.
inline Api linkedApi() {
  Api api;
#define BCX_EXPORT(name, bytes) api.name = &::name;
#include "frame/exports.inc"
#undef BCX_EXPORT
  return api;
}

// Fills an Api by looking each function up; lookup(name, bytes) returns the
// address or nullptr. Returns false if any function is missing.
template <class Lookup>
bool resolveApi(Api& api, Lookup&& lookup) {
  bool all = true;
#define BCX_EXPORT(name, bytes)                                          \
  api.name = reinterpret_cast<decltype(api.name)>(lookup(#name, bytes)); \
  all = all && api.name != nullptr;
#include "frame/exports.inc"
#undef BCX_EXPORT
  return all;
}

// An exported function's type taken apart: its result and its arguments.
template <class F>
struct Signature;
template <class R, class... A>
struct Signature<R(BCX_CALL*)(A...) BCX_NOEXCEPT> {
  using Result = R;
  using Args = std::tuple<A...>;
};

}  // namespace bcx::invoke
