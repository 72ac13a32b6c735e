// LFs counted on x86-64, whose every processor has SSE2: by hand, into
// byte-wide counters summed before any can pass 255; the compiler's own
// vectors of the portable loop take half as many instructions again.
#include <emmintrin.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "checklib/reading/line_feeds.h"

namespace checklib {

namespace {

__m128i loadVector(const std::uint8_t* p) {
  __m128i vector;
  std::memcpy(&vector, p, sizeof vector);
  return vector;
}

}  // namespace

std::uint64_t countLineFeeds(const std::uint8_t* from, std::size_t size) {
  // A counter byte gains at most 4 a step (one per vector of the 64 bytes
  // it sums), so 63 steps keep it at 252, below 256.
  constexpr std::size_t StepsBeforeASum = 63;
  std::uint64_t ends = 0;
  std::size_t i = 0;
  const __m128i lf = _mm_set1_epi8('\n');
  const auto lfsAt = [from, lf](std::size_t at) { return _mm_cmpeq_epi8(loadVector(from + at), lf); };
  while (size - i >= 64) {
    const std::size_t steps = std::min<std::size_t>((size - i) / 64, StepsBeforeASum);
    __m128i counts = _mm_setzero_si128();
    for (std::size_t step = 0; step < steps; ++step, i += 64) {
      // Each equal lane is -1: subtracting the sum of four adds up to 4.
      counts = _mm_sub_epi8(counts, _mm_add_epi8(_mm_add_epi8(lfsAt(i), lfsAt(i + 16)),
                                                 _mm_add_epi8(lfsAt(i + 32), lfsAt(i + 48))));
    }
    const __m128i sums = _mm_sad_epu8(counts, _mm_setzero_si128());
    ends += static_cast<std::uint64_t>(_mm_cvtsi128_si64(sums)) +
            static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(sums, sums)));
  }
  for (; i < size; ++i) ends += static_cast<std::uint64_t>(from[i] == '\n');
  return ends;
}

}  // namespace checklib
