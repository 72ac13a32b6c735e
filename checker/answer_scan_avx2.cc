// The bulk scans with AVX2, for x86-64 processors that have it (the
// dispatch in answer_scan_x86.cc asks): the byte kinds 32 bytes an
// instruction, and identical clean lines checked a block at a time (with
// the POPCNT instruction, which every processor with AVX2 has and the
// dispatch checks too). The
// entry points are built for AVX2 and everything they call is inlined into
// them, so that no other code of the program needs the instruction set.
#include <immintrin.h>

#include <cstddef>
#include <cstdint>

#include "checker/answer_runs.h"
#include "checker/answer_scan_paths.h"

namespace checker::runs {

namespace {

// Clean text follows one automaton: LF -> Y or N, Y -> E -> S, N -> O, S and
// O -> CR or LF, CR -> LF. The seven bytes have distinct low nibbles, so one
// table lookup on the low nibble names a byte's class, and another the classes
// that may follow it. Class bits: Y 1, E 2, S 4, N 8, O 16, CR 32, LF 64.
struct CleanTables {
  __m256i identity, classOf, mayFollow, lowNibble, zero, lf;
};

__attribute__((target("avx2"))) inline CleanTables cleanTables() {
  return {
      // The byte each low nibble stands for; -1 where none.
      _mm256_setr_epi8(-1, -1, -1, 'S', -1, 'E', -1, -1, -1, 'Y', '\n', -1, -1, '\r', 'N', 'O', -1, -1, -1, 'S',
                       -1, 'E', -1, -1, -1, 'Y', '\n', -1, -1, '\r', 'N', 'O'),
      _mm256_setr_epi8(0, 0, 0, 4, 0, 2, 0, 0, 0, 1, 64, 0, 0, 32, 8, 16, 0, 0, 0, 4, 0, 2, 0, 0, 0, 1, 64, 0, 0,
                       32, 8, 16),
      _mm256_setr_epi8(0, 0, 0, 96, 0, 4, 0, 0, 0, 2, 9, 0, 0, 64, 16, 96, 0, 0, 0, 96, 0, 4, 0, 0, 0, 2, 9, 0, 0,
                       64, 16, 96),
      _mm256_set1_epi8(0x0F), _mm256_setzero_si256(), _mm256_set1_epi8('\n')};
}

// Of the 32 bytes at `a`: bit k set where byte k is clean, may precede byte
// k + 1 and equals byte k of `b`.
__attribute__((target("avx2"))) inline std::uint32_t cleanAndEqual(const CleanTables& t, const std::uint8_t* a,
                                                                    const std::uint8_t* b) {
  const __m256i va = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a));
  const __m256i vb = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b));
  const __m256i next = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + 1));
  const __m256i nibbles = _mm256_and_si256(va, t.lowNibble);
  const __m256i known = _mm256_cmpeq_epi8(_mm256_shuffle_epi8(t.identity, nibbles), va);
  const __m256i follows = _mm256_and_si256(_mm256_shuffle_epi8(t.mayFollow, nibbles),
                                           _mm256_shuffle_epi8(t.classOf, _mm256_and_si256(next, t.lowNibble)));
  const __m256i good =
      _mm256_andnot_si256(_mm256_cmpeq_epi8(follows, t.zero), _mm256_and_si256(known, _mm256_cmpeq_epi8(va, vb)));
  return static_cast<std::uint32_t>(_mm256_movemask_epi8(good));
}

// The LFs among the 32 bytes at `a`, counted by the processor's own
// instruction, which every processor with AVX2 has.
__attribute__((target("avx2,popcnt"))) inline std::size_t lineFeedsIn(const CleanTables& t, const std::uint8_t* a) {
  const __m256i va = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a));
  return static_cast<std::size_t>(
      __builtin_popcount(static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(va, t.lf)))));
}

// How many leading bytes, in whole 32-byte blocks, are clean and equal, and
// how many LFs they hold: two blocks a round while both are, then one.
__attribute__((target("avx2,popcnt"))) inline CleanPrefix cleanBlocksAvx2(const std::uint8_t* a,
                                                                          const std::uint8_t* b, std::size_t n) {
  const CleanTables t = cleanTables();
  constexpr std::uint32_t All = 0xFFFFFFFFu;
  std::size_t i = 0;
  std::size_t lineFeeds = 0;
  // Byte i + 32, the successor of the block's last byte, must be readable too.
  while (i + 65 <= n && (cleanAndEqual(t, a + i, b + i) & cleanAndEqual(t, a + i + 32, b + i + 32)) == All) {
    lineFeeds += lineFeedsIn(t, a + i) + lineFeedsIn(t, a + i + 32);
    i += 64;
  }
  while (i + 33 <= n && cleanAndEqual(t, a + i, b + i) == All) {
    lineFeeds += lineFeedsIn(t, a + i);
    i += 32;
  }
  return {i, lineFeeds};
}

// The kinds of 32 bytes; bit k for byte k.
struct HalfKinds {
  std::uint32_t lf, cr, space, tab, yes, no;
};

__attribute__((target("avx2"))) inline std::uint32_t bitsOf(__m256i v) {
  return static_cast<std::uint32_t>(_mm256_movemask_epi8(v));
}

__attribute__((target("avx2"))) inline __m256i equalTo(__m256i x, char byte) {
  return _mm256_cmpeq_epi8(x, _mm256_set1_epi8(byte));
}

__attribute__((target("avx2"))) inline HalfKinds halfKindsAvx2(const std::uint8_t* p) {
  const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
  // Or-ing in the case bit makes each of y, e, s, n, o equal its lower case
  // and nothing else.
  const __m256i caseBit = _mm256_set1_epi8(0x20);
  const __m256i f0 = _mm256_or_si256(v, caseBit);
  const __m256i f1 = _mm256_or_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 1)), caseBit);
  const __m256i f2 = _mm256_or_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 2)), caseBit);
  HalfKinds kinds;
  kinds.lf = bitsOf(equalTo(v, '\n'));
  kinds.cr = bitsOf(equalTo(v, '\r'));
  kinds.space = bitsOf(equalTo(v, ' '));
  kinds.tab = bitsOf(equalTo(v, '\t'));
  kinds.yes =
      bitsOf(_mm256_and_si256(_mm256_and_si256(equalTo(f0, 'y'), equalTo(f1, 'e')), equalTo(f2, 's')));
  kinds.no = bitsOf(_mm256_and_si256(equalTo(f0, 'n'), equalTo(f1, 'o')));
  return kinds;
}

__attribute__((target("avx2"))) inline ByteKinds byteKindsAvx2(const std::uint8_t* p) {
  const HalfKinds low = halfKindsAvx2(p);
  const HalfKinds high = halfKindsAvx2(p + 32);
  const auto join = [](std::uint32_t l, std::uint32_t h) {
    return (static_cast<std::uint64_t>(h) << 32) | l;
  };
  return {join(low.lf, high.lf),   join(low.cr, high.cr),   join(low.space, high.space),
          join(low.tab, high.tab), join(low.yes, high.yes), join(low.no, high.no)};
}

struct Avx2 {
  static constexpr bool HasCleanBlocks = true;
  __attribute__((target("avx2"))) static ByteKinds byteKinds(const std::uint8_t* p) { return byteKindsAvx2(p); }
  __attribute__((target("avx2,popcnt"))) static CleanPrefix cleanBlocks(const std::uint8_t* a, const std::uint8_t* b,
                                                                 std::size_t n) {
    return cleanBlocksAvx2(a, b, n);
  }
};

}  // namespace

__attribute__((target("avx2,popcnt"), flatten)) bool takeRunsAvx2(Bytes jury, Bytes contestant, bool wrongFound,
                                                           Position& at) {
  return takeRunsWith<Avx2>(jury, contestant, wrongFound, at);
}

__attribute__((target("avx2,popcnt"), flatten)) std::size_t cleanPrefixAvx2(Bytes jury, Bytes contestant) {
  return cleanPrefixWith<Avx2>(jury, contestant).bytes;
}

}  // namespace checker::runs
