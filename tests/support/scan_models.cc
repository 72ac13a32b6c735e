/*
 * Reads numbers from text in two independent ways. scanReal checks a whole word against a
 * configurable syntax by hand, and only then lets from_chars compute the value. quickInteger takes
 * an integer from raw bytes, eight at a time, with arithmetic on 64-bit words, and declines input
 * outside its narrow form. Its helpers rely on the first character being in the lowest byte of a
 * loaded word.
 */
#include "tests/support/scan_models.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdint>
#include <limits>
#include <system_error>

#include "checklib/detail/quick_scan.h"

namespace models {

using checklib::tokens::digitsFrom;
using checklib::tokens::RealSyntax;
using checklib::tokens::ScannedReal;

ScannedReal scanReal(std::string_view word, const RealSyntax& syntax) {
  ScannedReal scanned{false, 0, false, 0.0};
  const bool negative = word.starts_with('-');
  const std::size_t first = negative ? 1 : 0;
  const std::size_t integerDigits = digitsFrom(word, first);
  if (integerDigits == 0) return scanned;
  // Refuses "007" and "00" but not "0" or "0.5".
  if (!syntax.leadingZeros && word[first] == '0' && integerDigits > 1) return scanned;
  std::size_t at = first + integerDigits;
  // Roughly the decimal position of the first significant digit: all that
  // is needed to tell a value too large for a double from one too small.
  std::size_t leadingZeros = 0;
  while (leadingZeros < integerDigits && word[first + leadingZeros] == '0') ++leadingZeros;
  // "00120" gives 5 - 2 = 3; an integer part of zeros gives 0, and the fraction then decides:
  // "0.0012" gives -2.
  auto magnitude = static_cast<std::int64_t>(integerDigits - leadingZeros);
  if (at < word.size() && word[at] == '.') {
    ++at;
    const std::size_t fractionDigits = digitsFrom(word, at);
    if (fractionDigits == 0) return scanned;
    if (magnitude == 0) {
      std::size_t fractionZeros = 0;
      while (fractionZeros < fractionDigits && word[at + fractionZeros] == '0') ++fractionZeros;
      magnitude = -static_cast<std::int64_t>(fractionZeros);
    }
    scanned.decimals = fractionDigits;
    at += fractionDigits;
  }
  if (syntax.exponent && at < word.size() && (word[at] == 'e' || word[at] == 'E')) {
    ++at;
    const bool negativeExponent = at < word.size() && word[at] == '-';
    if (at < word.size() && (word[at] == '-' || word[at] == '+')) ++at;
    const std::size_t exponentDigits = digitsFrom(word, at);
    if (exponentDigits == 0) return scanned;
    std::int64_t exponent = 0;
    for (std::size_t i = at; i < at + exponentDigits; ++i) {
      // The cap keeps a long run of exponent digits from overflowing the integer.
      exponent = std::min<std::int64_t>(exponent * 10 + (word[i] - '0'), std::int64_t{1} << 40);
    }
    at += exponentDigits;
    magnitude += negativeExponent ? -exponent : exponent;
  }
  // Needed because from_chars stops quietly at the first character it cannot use, so "1.5x" would
  // otherwise pass.
  if (at != word.size()) return scanned;
  // A negative zero: nothing but zeros after the sign and the point.
  if (!syntax.negativeZero && negative && word.find_first_not_of("0.", first) == std::string_view::npos)
    return scanned;
  scanned.valid = true;
  const std::from_chars_result parsed =
      std::from_chars(word.data(), word.data() + word.size(), scanned.value, std::chars_format::general);
  // One error code covers both directions, so magnitude tells them apart: "1e400" has 1 + 400 =
  // 401 and overflows, while "-1e-400" has 1 - 400 = -399 and becomes -0.0.
  if (parsed.ec == std::errc::result_out_of_range) {
    // Too small for a double reads as a zero; too large is an infinity.
    scanned.overflow = magnitude > 0;
    const double bound = scanned.overflow ? std::numeric_limits<double>::infinity() : 0.0;
    scanned.value = negative ? -bound : bound;
  }
  return scanned;
}

namespace {

using checklib::detail::DigitZeros;
using checklib::detail::loadWord;
using checklib::detail::nonDigits;
using checklib::detail::PowersOf10;

// Each byte must be a digit value from 0 to 9, the first digit lowest. Neighbours merge in three
// steps: "12345678" becomes 12, 34, 56, 78, then 1234, 5678, then 12345678.
std::uint64_t eightDigitsValue(std::uint64_t v) {
  v = (v * (10 * (std::uint64_t{1} << 8) + 1)) >> 8;
  v = ((v & 0x00FF00FF00FF00FFu) * (100 * (std::uint64_t{1} << 16) + 1)) >> 16;
  return ((v & 0x0000FFFF0000FFFFu) * (10000 * (std::uint64_t{1} << 32) + 1)) >> 32;
}

// The shift drops the bytes after the first n and puts zeros in front, so "123" is read as
// 00000123. It is done in halves because n = 0 needs 64 bits, and a single shift that wide is
// undefined.
std::uint64_t leadingDigitsValue(std::uint64_t values, unsigned n) {
  const unsigned half = 4 * (8 - n);
  return eightDigitsValue((values << half) << half);
}

unsigned leadingDigits(std::uint64_t values) {
  const std::uint64_t bad = nonDigits(values);
  return bad == 0 ? 8 : static_cast<unsigned>(std::countr_zero(bad)) / 8;
}

}  // namespace

// May load 24 bytes after the sign, so the caller must have that many readable, however short the
// number is.
checklib::detail::QuickInteger quickInteger(const std::uint8_t* p, std::int64_t min, std::int64_t max) {
  constexpr checklib::detail::QuickInteger NotTaken{false, 0, 0, 0};
  const bool negative = p[0] == '-';
  const std::uint8_t* const digits = p + unsigned{negative};
  const std::uint64_t d0 = loadWord(digits) ^ DigitZeros;
  const std::uint64_t limit = std::uint64_t{std::numeric_limits<std::int64_t>::max()} + std::uint64_t{negative};
  unsigned count = leadingDigits(d0);
  std::uint64_t magnitude = leadingDigitsValue(d0, count);
  if (count == 8) {
    const std::uint64_t d1 = loadWord(digits + 8) ^ DigitZeros;
    const unsigned more = leadingDigits(d1);
    if (more < 8) {
      count += more;
      // For 12 digits, "123456789012" gives 12345678 * 10^4 + 9012.
      magnitude = magnitude * PowersOf10[more] + leadingDigitsValue(d1, more);
    } else {
      const std::uint64_t d2 = loadWord(digits + 16) ^ DigitZeros;
      const unsigned last = leadingDigits(d2);
      // 19 digits fit in 64 bits but may pass int64; 20 never fit.
      if (last > 3) return NotTaken;
      magnitude = (magnitude * PowersOf10[8] + eightDigitsValue(d1)) * PowersOf10[last] + leadingDigitsValue(d2, last);
      if (magnitude > limit) return NotTaken;
      count = 16 + last;
    }
  }
  const unsigned length = count + unsigned{negative};
  if (count == 0) return NotTaken;
  // A first digit of 0 is taken only when it is the whole token: "007" and "-0" are declined.
  if (static_cast<std::uint8_t>(d0) == 0 && length != 1) return NotTaken;
  const std::uint8_t after = digits[count];
  if (!checklib::detail::isBlankByte(after)) return NotTaken;
  // Negated while unsigned, since a magnitude of 2^63 has no positive int64 to negate.
  const auto value = static_cast<std::int64_t>(negative ? 0 - magnitude : magnitude);
  // A well-formed number out of range keeps its length, which tells it from NotTaken with length
  // 0.
  if (value < min || value > max) return {false, after, length, 0};
  return {true, after, length, value};
}

}  // namespace models
