// The three readers of an item into AIs and values. Each fills the
// message's elements; a reading that cannot go on marks it kInvalid, a
// broken rule that the reading itself finds (a missing GS, a Digital Link
// qualifier out of order) marks it kBad.
#pragma once

#include <string>
#include <string_view>

#include "bcx/gs1.h"

namespace bcx::gs1 {

void readBracketed(std::string_view item, Message& m);
void readScanData(std::string_view item, Message& m);
void readDigitalLink(std::string_view item, Message& m);

// The value as a reason shows it: bytes outside printable ASCII as \xHH.
std::string shownValue(std::string_view value);

}  // namespace bcx::gs1
