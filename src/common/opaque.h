// A value the optimiser must take as it is: it cannot see how it was made,
// so a choice computed by arithmetic stays arithmetic instead of being
// turned back into a branch on the data, which a stream of mixed texts
// would mispredict. It costs no instruction.
#pragma once

namespace bcx {

template <class T>
inline T opaque(T value) noexcept {
#if defined(__GNUC__)
  __asm__("" : "+r"(value));
#endif
  return value;
}

}  // namespace bcx
