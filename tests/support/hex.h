// Bytes as hex pairs, for failure messages about data that is not text.
#ifndef TESTS_SUPPORT_HEX_H_
#define TESTS_SUPPORT_HEX_H_

#include <cstdio>
#include <string>
#include <string_view>

namespace fake {

inline std::string hex(std::string_view bytes) {
  std::string out;
  char digits[4];
  for (char c : bytes) {
    std::snprintf(digits, sizeof digits, "%02X ", static_cast<unsigned char>(c));
    out += digits;
  }
  return out;
}

}  // namespace fake

#endif  // TESTS_SUPPORT_HEX_H_
