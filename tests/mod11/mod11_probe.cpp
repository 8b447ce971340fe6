// Answers the mod-11 rule for lines on standard input, for comparison with
// other implementations: "c DATA" prints the check character (or "-" if
// refused), "v CODE" prints 1 or 0 as the code is valid or not.
#include "bcx/mod11.h"

#include <iostream>
#include <string>

int main() {
  std::string line;
  while (std::getline(std::cin, line)) {
    if (line.size() < 2 || line[1] != ' ') return 2;
    const std::string_view text = std::string_view(line).substr(2);
    if (line[0] == 'c') {
      const char c = bcx::mod11::checkCharacter(text);
      std::cout << (c == '\0' ? '-' : c) << '\n';
    } else if (line[0] == 'v') {
      std::cout << (bcx::mod11::isValid(text) ? '1' : '0') << '\n';
    } else {
      return 2;
    }
  }
  return std::cout.good() ? 0 : 1;
}
