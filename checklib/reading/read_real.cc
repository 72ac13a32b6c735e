// Reals read from a stream, apart from words and integers: the conversion
// brings in much of the C++ runtime, which a checker that reads no reals
// should neither link nor set up.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <system_error>

#include "checklib/checklib.h"
#include "checklib/reading/read_tokens_internal.h"

namespace checklib {

namespace {

using tokens::digitsFrom;

// Whether `word` has the decimal form readReal takes, and whether its
// magnitude is below one (so that a value out of a double's range is an
// underflow, not an overflow).
bool realForm(std::string_view word, bool& belowOne) {
  std::size_t at = word.starts_with('-') ? 1 : 0;
  const std::size_t integerStart = at;
  const std::size_t integerDigits = digitsFrom(word, at);
  if (integerDigits == 0) return false;
  at += integerDigits;
  // Roughly the decimal position of the first significant digit: all that
  // is needed to tell a value too large for a double from one too small.
  std::size_t leadingZeros = 0;
  while (leadingZeros < integerDigits && word[integerStart + leadingZeros] == '0') ++leadingZeros;
  auto magnitude = static_cast<std::int64_t>(integerDigits - leadingZeros);
  if (at < word.size() && word[at] == '.') {
    ++at;
    const std::size_t fractionDigits = digitsFrom(word, at);
    if (fractionDigits == 0) return false;
    if (magnitude == 0) {
      std::size_t fractionZeros = 0;
      while (fractionZeros < fractionDigits && word[at + fractionZeros] == '0') ++fractionZeros;
      magnitude = -static_cast<std::int64_t>(fractionZeros);
    }
    at += fractionDigits;
  }
  if (at < word.size() && (word[at] == 'e' || word[at] == 'E')) {
    ++at;
    const bool negativeExponent = at < word.size() && word[at] == '-';
    if (at < word.size() && (word[at] == '-' || word[at] == '+')) ++at;
    const std::size_t exponentDigits = digitsFrom(word, at);
    if (exponentDigits == 0) return false;
    std::int64_t exponent = 0;
    for (std::size_t i = at; i < at + exponentDigits; ++i) {
      exponent = std::min<std::int64_t>(exponent * 10 + (word[i] - '0'), std::int64_t{1} << 40);
    }
    at += exponentDigits;
    magnitude += negativeExponent ? -exponent : exponent;
  }
  belowOne = magnitude <= 0;
  return at == word.size();
}

bool parseReal(std::string_view word, double& value) {
  bool belowOne = false;
  if (!realForm(word, belowOne)) return false;
  const std::from_chars_result parsed =
      std::from_chars(word.data(), word.data() + word.size(), value, std::chars_format::general);
  if (parsed.ec == std::errc::result_out_of_range && belowOne) {
    value = word.starts_with('-') ? -0.0 : 0.0;
    return true;
  }
  return parsed.ec == std::errc{} && parsed.ptr == word.data() + word.size() && std::isfinite(value);
}

}  // namespace

double InputStream::readReal(double min, double max, std::string_view name) {
  if (!(min <= max)) finish(ResultCode::Fail, text("readReal: empty range [", min, ", ", max, "]"));
  const std::string_view word = takeWord("a real number");
  double value = 0;
  if (!parseReal(word, value)) malformed("a real number", word);
  if (value < min || value > max)
    outOfRange("real number", name, word, text(" is out of range [", min, ", ", max, "]"));
  return value;
}

}  // namespace checklib
