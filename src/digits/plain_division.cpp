// The long division as defined: one dividend character a step.
#include "digits/division_state.h"
#include "digits/long_division.h"

namespace bcx::digits {

uint32_t divideDecimalPlain(std::string_view dividend, uint32_t divisor, char* quotient) noexcept {
  Division state;
  for (char c : dividend) state.step(c, divisor, quotient);
  return state.finish(quotient);
}

}  // namespace bcx::digits
