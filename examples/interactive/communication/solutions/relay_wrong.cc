// Wrong: as the reference solution, but process 1 answers its own sum as
// the total, forgetting what it is told to add.
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
  if (argc < 4) return 2;
  std::FILE* in = std::fopen(argv[1], "r");
  std::FILE* out = std::fopen(argv[2], "w");
  if (in == nullptr || out == nullptr) return 2;
  long long count = 0, sum = 0, value = 0;
  if (std::fscanf(in, "%lld", &count) != 1) return 1;
  for (long long i = 0; i < count; ++i) {
    if (std::fscanf(in, "%lld", &value) != 1) return 1;
    sum += value;
  }
  std::fprintf(out, "%lld\n", sum);
  std::fflush(out);
  if (std::strcmp(argv[3], "1") == 0) {
    char word[8];
    if (std::fscanf(in, "%7s %lld", word, &value) != 2) return 1;
    std::fprintf(out, "%lld\n", sum);
    std::fflush(out);
  }
  return 0;
}
