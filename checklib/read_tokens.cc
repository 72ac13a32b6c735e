// Words and numbers read from a stream. Kept apart from the byte calls so
// that a checker that reads no numbers links none of the conversions.
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <system_error>

#include "checklib/checklib.h"
#include "checklib/input_stream_internal.h"

namespace checklib {

namespace {

// A long word's copy above this size is freed once the word is no longer
// held; smaller ones are kept for the next word that crosses a buffer edge.
constexpr std::size_t KeptLongWord = std::size_t{1} << 16;

// `prefix`, then `word` cut so that `suffix` still fits in 255 bytes.
Text255 withWord(Text255 prefix, std::string_view word, std::string_view suffix) {
  const std::size_t room = Text255::MaxLength - std::min(Text255::MaxLength, prefix.size() + suffix.size());
  return prefix.append(word.substr(0, room)).append(suffix);
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The digits of `word` from `at`; how many.
std::size_t digitsFrom(std::string_view word, std::size_t at) {
  std::size_t end = at;
  while (end < word.size() && isDigit(word[end])) ++end;
  return end - at;
}

bool parseInteger(std::string_view word, std::int64_t& value) {
  const bool negative = word.starts_with('-');
  const std::size_t first = negative ? 1 : 0;
  const std::size_t digits = digitsFrom(word, first);
  if (digits == 0 || first + digits != word.size()) return false;
  // "0" alone; no leading zeros, no "-0".
  if (word[first] == '0' && (digits > 1 || negative)) return false;
  // 19 digits always fit in 64 unsigned bits; int64 has 19 at most.
  if (digits > 19) return false;
  std::uint64_t magnitude = 0;
  for (std::size_t i = first; i < word.size(); ++i)
    magnitude = magnitude * 10 + static_cast<std::uint64_t>(word[i] - '0');
  const std::uint64_t limit = std::uint64_t{std::numeric_limits<std::int64_t>::max()} + (negative ? 1 : 0);
  if (magnitude > limit) return false;
  value = static_cast<std::int64_t>(negative ? 0 - magnitude : magnitude);
  return true;
}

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

void InputStream::malformed(std::string_view expected, std::string_view word) const {
  streamFail(ResultCode::PresentationError,
             withWord(text("line ", line(), ": expected ", expected, ", found \""), word, "\""));
}

bool InputStream::holdLongWord(std::size_t size) {
  if (size <= longWordCapacity_) return true;
  std::size_t capacity = std::max<std::size_t>(longWordCapacity_ * 2, 4096);
  capacity = std::min(std::max(capacity, size), MaxWordLength);
  void* grown = std::realloc(longWord_, capacity);
  if (grown == nullptr) return false;
  longWord_ = static_cast<std::uint8_t*>(grown);
  longWordCapacity_ = capacity;
  return true;
}

std::string_view InputStream::takeWord(std::string_view expected) {
  if (longWordCapacity_ > KeptLongWord) StreamInternals::releaseLongWord(*this);
  skipChars(Blanks);
  if (current_ == EndMarker) {
    streamFail(ResultCode::PresentationError,
               text("line ", line(), ": expected ", expected, ", found end of file"));
  }
  std::span<const std::uint8_t> bytes = window();
  std::size_t length = 1;
  while (length < bytes.size() && !Blanks.contains(bytes[length])) ++length;
  if (length < bytes.size()) {
    // A blank follows in the buffer: consuming up to it refills nothing, so
    // the word can stay where it is.
    const std::string_view word(reinterpret_cast<const char*>(bytes.data()), length);
    skipBytes(length);
    return word;
  }
  // The word goes on past the buffer: it is copied, a buffer at a time.
  const std::uint64_t wordLine = line();
  std::size_t size = 0;
  while (!bytes.empty()) {
    if (length > MaxWordLength - size) {
      streamFail(ResultCode::PresentationError,
                 text("line ", wordLine, ": word longer than ", MaxWordLength, " bytes"));
    }
    if (!holdLongWord(size + length))
      streamFail(ResultCode::Fail, text("line ", wordLine, ": out of memory for a word"));
    std::memcpy(longWord_ + size, bytes.data(), length);
    size += length;
    const bool ended = length < bytes.size();
    skipBytes(length);
    if (ended) break;
    bytes = window();
    length = 0;
    while (length < bytes.size() && !Blanks.contains(bytes[length])) ++length;
  }
  return {reinterpret_cast<const char*>(longWord_), size};
}

std::string_view InputStream::readWord() { return takeWord("a word"); }

std::int64_t InputStream::readInt(std::int64_t min, std::int64_t max) {
  if (min > max) finish(ResultCode::Fail, text("readInt: empty range [", min, ", ", max, "]"));
  const std::string_view word = takeWord("an integer");
  std::int64_t value = 0;
  if (!parseInteger(word, value)) malformed("an integer", word);
  if (value < min || value > max) {
    streamFail(ResultCode::WrongAnswer,
               text("line ", line(), ": integer ", word, " is out of range [", min, ", ", max, "]"));
  }
  return value;
}

double InputStream::readReal(double min, double max) {
  if (!(min <= max)) finish(ResultCode::Fail, text("readReal: empty range [", min, ", ", max, "]"));
  const std::string_view word = takeWord("a real number");
  double value = 0;
  if (!parseReal(word, value)) malformed("a real number", word);
  if (value < min || value > max) {
    const Text255 range = text(" is out of range [", min, ", ", max, "]");
    streamFail(ResultCode::WrongAnswer,
               withWord(text("line ", line(), ": real number "), word, range.view()));
  }
  return value;
}

}  // namespace checklib
