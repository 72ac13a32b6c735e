// Writes a generated file of the benchmarks whole; false if any of it failed.
#ifndef BENCH_WRITE_FILE_H_
#define BENCH_WRITE_FILE_H_

#include <cstdio>
#include <string>
#include <string_view>

inline bool writeFile(const std::string& path, std::string_view bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}

#endif  // BENCH_WRITE_FILE_H_
