// The generators' random numbers: xorshift64, fast and the same on every
// run, so that a benchmark's files are the same from one run to the next.
#ifndef BENCH_NEXT_RANDOM_H_
#define BENCH_NEXT_RANDOM_H_

#include <cstdint>

inline std::uint64_t nextRandom() {
  static std::uint64_t state = 0x9E3779B97F4A7C15u;
  state ^= state << 13;
  state ^= state >> 7;
  state ^= state << 17;
  return state;
}

#endif  // BENCH_NEXT_RANDOM_H_
