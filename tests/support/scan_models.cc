#include "tests/support/scan_models.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>
#include <system_error>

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
  if (!syntax.leadingZeros && word[first] == '0' && integerDigits > 1) return scanned;
  std::size_t at = first + integerDigits;
  // Roughly the decimal position of the first significant digit: all that
  // is needed to tell a value too large for a double from one too small.
  std::size_t leadingZeros = 0;
  while (leadingZeros < integerDigits && word[first + leadingZeros] == '0') ++leadingZeros;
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
      exponent = std::min<std::int64_t>(exponent * 10 + (word[i] - '0'), std::int64_t{1} << 40);
    }
    at += exponentDigits;
    magnitude += negativeExponent ? -exponent : exponent;
  }
  if (at != word.size()) return scanned;
  // A negative zero: nothing but zeros after the sign and the point.
  if (!syntax.negativeZero && negative && word.find_first_not_of("0.", first) == std::string_view::npos)
    return scanned;
  scanned.valid = true;
  const std::from_chars_result parsed =
      std::from_chars(word.data(), word.data() + word.size(), scanned.value, std::chars_format::general);
  if (parsed.ec == std::errc::result_out_of_range) {
    // Too small for a double reads as a zero; too large is an infinity.
    scanned.overflow = magnitude > 0;
    const double bound = scanned.overflow ? std::numeric_limits<double>::infinity() : 0.0;
    scanned.value = negative ? -bound : bound;
  }
  return scanned;
}

}  // namespace models
