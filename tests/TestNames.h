#pragma once
// Readable names for parameterised test cases: ParamName("Tier", 2, "rich") gives "Tier2Rich". Numbers
// read as "Minus3Point5"; anything that is not a letter or a digit starts a new capitalised word.

#include <cctype>
#include <sstream>
#include <string>

namespace sv::test {

template <class... Parts>
std::string ParamName(const Parts&... parts) {
  std::ostringstream raw;
  ((raw << parts << ' '), ...);
  std::string name;
  bool upper = true;
  for (char c : raw.str()) {
    if (c == '-') {
      name += "Minus";
      upper = true;
    } else if (c == '.') {
      name += "Point";
      upper = true;
    } else if (std::isalnum(static_cast<unsigned char>(c))) {
      name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
      upper = false;
    } else {
      upper = true;
    }
  }
  return name.empty() ? "Case" : name;
}

}  // namespace sv::test
