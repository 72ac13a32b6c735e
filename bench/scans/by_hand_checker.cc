// The checker a setter might write by hand for bench/scans.sh, without the
// library: both files read whole, each number converted by strtoll (integers)
// or strtod (reals, 1e-6 absolute or relative), compared one by one. It
// checks no form and reports no line: the floor of what a checker does.
//
//   by_hand_checker ints|reals <input> <output> <answer>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

bool readAll(const char* name, std::string& bytes) {
  std::FILE* file = std::fopen(name, "rb");
  if (file == nullptr) return false;
  char chunk[1 << 16];
  std::size_t got = 0;
  while ((got = std::fread(chunk, 1, sizeof chunk, file)) != 0) bytes.append(chunk, got);
  std::fclose(file);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::string output;
  std::string answer;
  if (argc != 5 || !readAll(argv[3], output) || !readAll(argv[4], answer)) return 3;
  const bool reals = std::strcmp(argv[1], "reals") == 0;
  const char* out = output.c_str();
  const char* ans = answer.c_str();
  long count = 0;
  for (;;) {
    char* outEnd = nullptr;
    char* ansEnd = nullptr;
    bool same = false;
    if (reals) {
      const double expected = std::strtod(ans, &ansEnd);
      const double found = std::strtod(out, &outEnd);
      same = std::fabs(found - expected) <= 1e-6 * std::fmax(1.0, std::fabs(expected));
    } else {
      errno = 0;
      const long long expected = std::strtoll(ans, &ansEnd, 10);
      const long long found = std::strtoll(out, &outEnd, 10);
      same = errno == 0 && found == expected;
    }
    if (ansEnd == ans) return outEnd == out ? (std::printf("%ld numbers\n", count), 0) : 1;
    if (outEnd == out || !same) return 1;
    ans = ansEnd;
    out = outEnd;
    ++count;
  }
}
