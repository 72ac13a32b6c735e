// Writes a test for the integer checker's benchmark: input.txt (one line),
// answer.txt and output.txt, each holding the same integers, one a line:
// every other one full-range int64, the rest below 10^6.
//
//   gen_ints <count> <directory>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/next_random.h"
#include "bench/write_file.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: gen_ints <count> <directory>\n");
    return 2;
  }
  const long count = std::atol(argv[1]);
  const std::string dir = argv[2];
  std::vector<char> numbers;
  numbers.reserve(static_cast<std::size_t>(count) * 12);
  char digits[24];
  for (long i = 0; i < count; ++i) {
    const std::uint64_t r = nextRandom();
    const auto value = i % 2 == 0 ? static_cast<std::int64_t>(r) : static_cast<std::int64_t>(r % 1000000);
    const std::to_chars_result end = std::to_chars(digits, digits + sizeof digits, value);
    numbers.insert(numbers.end(), digits, end.ptr);
    numbers.push_back('\n');
  }
  const std::vector<char> input = {'1', '\n'};
  if (!writeFile(dir + "/input.txt", {input.data(), input.size()}) ||
      !writeFile(dir + "/answer.txt", {numbers.data(), numbers.size()}) ||
      !writeFile(dir + "/output.txt", {numbers.data(), numbers.size()})) {
    std::perror("gen_ints");
    return 1;
  }
  return 0;
}
