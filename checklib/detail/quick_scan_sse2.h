// The quick integer scan in 16-byte blocks, with SSE2, which every x86-64
// machine has: one block classified at once gives the length of a word of
// up to 16 bytes, and its digits are converted in the block, without a step
// per byte. quick_scan_select_x86.h includes it on x86-64 only.
#ifndef CHECKLIB_DETAIL_QUICK_SCAN_SSE2_H_
#define CHECKLIB_DETAIL_QUICK_SCAN_SSE2_H_

#include <emmintrin.h>  // SSE2

#include <array>    // the table of masks
#include <bit>      // std::countr_zero
#include <cstddef>  // std::size_t
#include <cstdint>  // the fixed-width integers

#include "checklib/detail/quick_scan.h"

namespace checklib::detail {

[[gnu::always_inline]] inline __m128i loadBlock(const std::uint8_t* p) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

// The number that 16 digit values (each below 10) spell, the first byte the
// most significant digit: the steps of eightDigitsValue on all 16 at once.
// A 16-bit lane times 10 * 2^8 + 1 holds its pair's value in its high
// byte; pairs are joined into fours and fours into eights by
// multiply-adds of neighbouring lanes (fours below 10^4 fit the 16-bit
// lanes the pack makes), and the two eights in a register.
[[gnu::always_inline]] inline std::uint64_t sixteenDigitsValue(__m128i values) {
  __m128i pairStep = _mm_set1_epi16(10 * 256 + 1);
#if defined(__GNUC__)
  // Hidden from GCC, which would make the one multiplication four shifts
  // and additions.
  asm("" : "+x"(pairStep));
#endif
  const __m128i pairs = _mm_srli_epi16(_mm_mullo_epi16(values, pairStep), 8);
  const __m128i fours = _mm_madd_epi16(pairs, _mm_set1_epi32((1 << 16) | 100));
  const __m128i eights = _mm_madd_epi16(_mm_packs_epi32(fours, fours), _mm_set1_epi32((1 << 16) | 10000));
  const auto both = static_cast<std::uint64_t>(_mm_cvtsi128_si64(eights));
  return (both & 0xFFFFFFFFU) * PowersOf10[8] + (both >> 32);
}

// From byte `n` on, 0 <= n <= 16: sixteen bytes of which the first 16 - n
// are zero and the other n all ones.
inline constexpr std::array<std::uint8_t, 32> LastBytesMasks = [] {
  std::array<std::uint8_t, 32> masks{};
  for (std::size_t i = 16; i < masks.size(); ++i) masks[i] = 0xFF;
  return masks;
}();

// The bytes that scanIntegerInBlocks reads from its start: a block and a
// word; and before it: the block that ends at the last byte of a word of
// up to 15 bytes.
inline constexpr std::size_t BlocksRoom = 24;
inline constexpr std::size_t BlocksBehind = 15;

// scanIntegerWith in 16-byte blocks (quick_scan.h says what it takes and
// what it hands to `taken` and `left`). The sign is classified as a digit
// where it leads the word, so that the word's length comes from one mask,
// without the sign's offset, and the conversion reads the sign as a zero.
template <typename Taken, typename Left>
[[gnu::always_inline]] inline auto scanIntegerInBlocks(const std::uint8_t* p, std::int64_t min, std::int64_t max,
                                                       Taken taken, Left left) {
  const bool negative = p[0] == '-';
  const __m128i zeros = _mm_set1_epi8('0');
  const __m128i block = loadBlock(p);
  // A byte less '0' that is above 9 (any byte but a digit) reaches 128
  // when 118 is added with saturation, and a digit stays below; the sign's
  // mark, the first one, is then cleared.
  const auto others = static_cast<unsigned>(
      _mm_movemask_epi8(_mm_adds_epu8(_mm_sub_epi8(block, zeros), _mm_set1_epi8(118))));
  std::size_t length = static_cast<unsigned>(std::countr_zero((others ^ unsigned{negative}) | (1U << 16)));
  std::uint64_t magnitude = 0;
  if (length - 1 < 15) [[likely]] {
    // The block that ends at the word's last byte, the bytes before the
    // word cleared, the sign made a zero by the saturating subtraction: the
    // value, without a shift by the length.
    const __m128i last = _mm_subs_epu8(loadBlock(p + length - 16), zeros);
    magnitude = sixteenDigitsValue(_mm_and_si128(last, loadBlock(LastBytesMasks.data() + length)));
  } else {
    if (length == 0) [[unlikely]] return left(0U, std::uint8_t{0});
    // 16 bytes of digits and up to four more (three without a sign): 19
    // digits fit in 64 bits but may pass int64; 20 never fit.
    const std::uint64_t tail = loadWord(p + 16) ^ DigitZeros;
    const unsigned more = leadingDigits(tail);
    if (more > 3 + unsigned{negative}) return left(0U, std::uint8_t{0});
    magnitude = sixteenDigitsValue(_mm_subs_epu8(block, zeros)) * PowersOf10[more] + fewDigitsValue(tail, more);
    if (passesInt64(magnitude, negative)) return left(0U, std::uint8_t{0});
    length = 16 + more;
  }
  // A sign alone; a leading zero, "-0" among them; no blank after the word.
  if (length == std::size_t{negative}) [[unlikely]] return left(0U, std::uint8_t{0});
  if (p[negative] == '0') [[unlikely]] {
    if (length != 1) return left(0U, std::uint8_t{0});
  }
  const std::uint8_t after = p[length];
  if (!isBlankByte(after)) [[unlikely]] return left(0U, std::uint8_t{0});
  const auto value = static_cast<std::int64_t>(negative ? 0 - magnitude : magnitude);
  if (value < min || value > max) [[unlikely]] return left(static_cast<unsigned>(length), after);
  return taken(value, static_cast<unsigned>(length), after);
}

}  // namespace checklib::detail

#endif  // CHECKLIB_DETAIL_QUICK_SCAN_SSE2_H_
