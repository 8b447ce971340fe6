#include "bcx/mod11.h"

namespace bcx::mod11 {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The weighted sum of data (weights size+1 down to 2), or -1 if a byte is
// not a digit. At most 9 digits of weight at most 10: the sum fits easily.
int weightedSum(std::string_view data) {
  int sum = 0;
  int weight = static_cast<int>(data.size()) + 1;
  for (char c : data) {
    if (!isDigit(c)) return -1;
    sum += (c - '0') * weight--;
  }
  return sum;
}

}  // namespace

char checkCharacter(std::string_view data) noexcept {
  if (data.empty() || data.size() > kMaxDataLength) return '\0';
  const int sum = weightedSum(data);
  if (sum < 0) return '\0';
  const int check = (11 - sum % 11) % 11;
  return check == 10 ? 'X' : static_cast<char>('0' + check);
}

char isbn10CheckCharacter(std::string_view data) noexcept {
  return data.size() == kIsbn10DataLength ? checkCharacter(data) : '\0';
}

char issnCheckCharacter(std::string_view data) noexcept {
  return data.size() == kIssnDataLength ? checkCharacter(data) : '\0';
}

bool isValid(std::string_view code) noexcept {
  if (code.size() < 2) return false;
  const char expected = checkCharacter(code.substr(0, code.size() - 1));
  const char given = code.back() == 'x' ? 'X' : code.back();
  return expected != '\0' && given == expected;
}

bool isValidIsbn10(std::string_view code) noexcept { return code.size() == kIsbn10DataLength + 1 && isValid(code); }

bool isValidIssn(std::string_view code) noexcept { return code.size() == kIssnDataLength + 1 && isValid(code); }

}  // namespace bcx::mod11
