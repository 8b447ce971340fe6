#include "support/general_reader.h"

#include "digits/read_number.h"

namespace bcx::digits {

int32_t readLongPlain(std::string_view text) noexcept {
  return detail::readGeneral(text.data(), Bounded{text.data() + text.size()});
}

}  // namespace bcx::digits
