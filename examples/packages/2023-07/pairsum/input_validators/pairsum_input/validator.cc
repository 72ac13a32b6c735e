// The input of Pair Sum: "n t" (2 <= n <= 100000, |t| <= 2*10^9), then n
// integers |a_i| <= 10^9 on one line; single spaces, LF line ends, nothing
// more. The judge compiles this file with the header beside it.
#include <cstdint>

#include "checklib-kattis.hpp"

int main(int argc, char** argv) {
  checklib::Validator& in = checklib::startValidator(argc, argv);
  const std::int64_t n = in.readInt(2, 100000);
  in.readSpace();
  in.readInt(-2000000000, 2000000000);
  in.readLineEnd();
  in.readInts(n, -1000000000, 1000000000, "a");
  in.readLineEnd();
  in.readEnd();
}
