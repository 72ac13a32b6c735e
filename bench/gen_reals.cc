// Writes a test for the reals checker's benchmark: input.txt holding the
// count, answer.txt and output.txt holding the same real numbers, one a
// line, from -10^6 to 10^6, with six digits after the point in the answer
// and seven, the last a 0, in the output: no token is the same word, so
// every one is read as a number.
//
//   gen_reals <count> <directory>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/next_random.h"
#include "bench/write_file.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: gen_reals <count> <directory>\n");
    return 2;
  }
  const long count = std::atol(argv[1]);
  const std::string dir = argv[2];
  std::string numbers;
  std::string longer;
  numbers.reserve(static_cast<std::size_t>(count) * 16);
  longer.reserve(static_cast<std::size_t>(count) * 17);
  char digits[40];
  for (long i = 0; i < count; ++i) {
    const auto micro = static_cast<std::int64_t>(nextRandom() % 2'000'000'000'001) - 1'000'000'000'000;
    const std::uint64_t magnitude = static_cast<std::uint64_t>(micro < 0 ? -micro : micro);
    const int length = std::snprintf(digits, sizeof digits, "%s%llu.%06llu\n", micro < 0 ? "-" : "",
                                     static_cast<unsigned long long>(magnitude / 1'000'000),
                                     static_cast<unsigned long long>(magnitude % 1'000'000));
    numbers.append(digits, static_cast<std::size_t>(length));
    longer.append(digits, static_cast<std::size_t>(length) - 1);
    longer.append("0\n");
  }
  if (!writeFile(dir + "/input.txt", std::to_string(count) + "\n") ||
      !writeFile(dir + "/answer.txt", numbers) || !writeFile(dir + "/output.txt", longer)) {
    std::perror("gen_reals");
    return 1;
  }
  return 0;
}
