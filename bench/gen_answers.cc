// Writes a test for benchmarks: input.txt, answer.txt (one YES or NO a line,
// LF ends) and output.txt, either identical to the answer or "messy": the
// same answers with CR LF ends, random letter case and 0 to 3 trailing spaces.
//
//   gen_answers <answers> identical|messy <directory>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::uint64_t state = 0x9E3779B97F4A7C15u;

std::uint64_t nextRandom() {  // xorshift64: fast and repeatable
  state ^= state << 13;
  state ^= state >> 7;
  state ^= state << 17;
  return state;
}

bool writeFile(const std::string& path, const std::vector<char>& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4 || (std::strcmp(argv[2], "identical") != 0 && std::strcmp(argv[2], "messy") != 0)) {
    std::fprintf(stderr, "usage: gen_answers <answers> identical|messy <directory>\n");
    return 2;
  }
  const long long count = std::atoll(argv[1]);
  const bool messy = std::strcmp(argv[2], "messy") == 0;
  const std::string dir = argv[3];
  std::vector<char> answer, output;
  answer.reserve(static_cast<std::size_t>(count) * 4);
  output.reserve(static_cast<std::size_t>(count) * (messy ? 8 : 4));
  for (long long i = 0; i < count; ++i) {
    const std::uint64_t r = nextRandom();
    const char* word = (r & 1) != 0 ? "YES" : "NO";
    const std::size_t length = std::strlen(word);
    answer.insert(answer.end(), word, word + length);
    answer.push_back('\n');
    if (!messy) {
      output.insert(output.end(), word, word + length);
      output.push_back('\n');
      continue;
    }
    for (std::size_t k = 0; k < length; ++k) {
      const bool lower = ((r >> (8 + k)) & 1) != 0;
      output.push_back(lower ? static_cast<char>(word[k] + 0x20) : word[k]);
    }
    for (std::uint64_t s = (r >> 4) & 3; s > 0; --s) output.push_back(' ');
    output.push_back('\r');
    output.push_back('\n');
  }
  const std::vector<char> input = {'1', '\n'};
  if (!writeFile(dir + "/input.txt", input) || !writeFile(dir + "/answer.txt", answer) ||
      !writeFile(dir + "/output.txt", output)) {
    std::perror("gen_answers");
    return 1;
  }
  return 0;
}
