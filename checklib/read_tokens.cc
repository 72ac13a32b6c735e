// Words and integers read from a stream. Kept apart from the byte calls so
// that a checker that reads no numbers links none of the conversions; reals
// have a file of their own for the same reason.
#include <bit>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "checklib/checklib.h"
#include "checklib/input_stream_internal.h"
#include "checklib/read_tokens_internal.h"

namespace checklib {

namespace {

using tokens::digitsFrom;
using tokens::withWord;

// A long word's copy above this size is freed once the word is no longer
// held; smaller ones are kept for the next word that crosses a buffer edge.
constexpr std::size_t KeptLongWord = std::size_t{1} << 16;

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

// Digits eight at a time, in a 64-bit word loaded from memory in order (the
// first byte lowest), for the common case of a number well inside the read
// buffer: a loop of multiply-adds a digit at a time is a chain of ~20 cycles
// for a full-range int64.
std::uint64_t load8(const std::uint8_t* p) {
  std::uint64_t word = 0;
  std::memcpy(&word, p, sizeof word);
  return word;
}

// With each byte already XORed with '0': the bytes that are no digit, as the
// top bit of a nibble; exact up to the first such byte, which is all that is
// read of it.
std::uint64_t nonDigits(std::uint64_t values) {
  return (values | (values + 0x0606060606060606u)) & 0xF0F0F0F0F0F0F0F0u;
}

// The number that the last `n` bytes' values (1 <= n <= 8) spell.
std::uint64_t digitsValue(std::uint64_t values, unsigned n) {
  std::uint64_t v = values << (8 * (8 - n));  // leading zero digits before the first
  v = ((v & 0x0F0F0F0F0F0F0F0Fu) * 2561) >> 8;
  v = ((v & 0x00FF00FF00FF00FFu) * 6553601) >> 16;
  return ((v & 0x0000FFFF0000FFFFu) * 42949672960001u) >> 32;
}

constexpr std::uint64_t powersOf10[9] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};

// An integer as readInt takes it, from `p`, where at least 25 bytes can be
// read: how many bytes its word takes, the blank after it excluded, or 0 if
// the word is not a well-formed int64 in [min, max] followed by a blank (the
// general path then reads it again, and reports what is wrong). The three
// words that may hold the digits are loaded and classified at once, so that
// where the number ends is known after one short chain of instructions.
std::size_t quickInteger(const std::uint8_t* p, std::int64_t min, std::int64_t max, std::int64_t& value) {
  const bool negative = p[0] == '-';
  const std::uint8_t* digits = p + (negative ? 1 : 0);
  const std::uint64_t v0 = load8(digits) ^ 0x3030303030303030u;
  const std::uint64_t v1 = load8(digits + 8) ^ 0x3030303030303030u;
  const std::uint64_t v2 = load8(digits + 16) ^ 0x3030303030303030u;
  const std::uint64_t bad0 = nonDigits(v0);
  const std::uint64_t bad1 = nonDigits(v1);
  const std::uint64_t bad2 = nonDigits(v2);
  const auto digitsIn = [](std::uint64_t bad) { return static_cast<unsigned>(std::countr_zero(bad)) / 8; };
  std::uint64_t magnitude = 0;
  unsigned count = 0;
  if (bad0 != 0) {
    count = digitsIn(bad0);
    if (count == 0) return 0;
    magnitude = digitsValue(v0, count);
  } else if (bad1 != 0) {
    const unsigned n = digitsIn(bad1);
    magnitude = digitsValue(v0, 8) * powersOf10[n] + (n != 0 ? digitsValue(v1, n) : 0);
    count = 8 + n;
  } else {
    const unsigned n = digitsIn(bad2);  // 8 when bad2 is 0: too many digits
    if (n > 3) return 0;
    magnitude = (digitsValue(v0, 8) * powersOf10[8] + digitsValue(v1, 8)) * powersOf10[n] +
                (n != 0 ? digitsValue(v2, n) : 0);
    count = 16 + n;
  }
  if (!isBlankByte(digits[count])) return 0;
  if (digits[0] == '0' && (count > 1 || negative)) return 0;
  const std::uint64_t limit = std::uint64_t{std::numeric_limits<std::int64_t>::max()} + (negative ? 1 : 0);
  if (magnitude > limit) return 0;
  value = static_cast<std::int64_t>(negative ? 0 - magnitude : magnitude);
  if (value < min || value > max) return 0;
  return count + (negative ? 1 : 0);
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
  if (seekEnd()) {
    streamFail(ResultCode::PresentationError,
               text("line ", line(), ": expected ", expected, ", found end of file"));
  }
  std::span<const std::uint8_t> bytes = window();
  std::size_t length = 1;
  while (length < bytes.size() && !isBlankByte(bytes[length])) ++length;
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
    while (length < bytes.size() && !isBlankByte(bytes[length])) ++length;
  }
  return {reinterpret_cast<const char*>(longWord_), size};
}

std::string_view InputStream::readWord() { return takeWord("a word"); }

std::int64_t InputStream::readInt(std::int64_t min, std::int64_t max) {
  // Most numbers lie whole in the buffer, after a blank or two. This part
  // stays small, with every message out of line, so that a call costs little.
  const std::span<const std::uint8_t> bytes = window();
  std::size_t blanks = 0;
  while (blanks < bytes.size() && blanks < 8 && isBlankByte(bytes[blanks])) ++blanks;
  std::int64_t value = 0;
  if (bytes.size() - blanks >= 25) {  // an empty range fails the quick test too
    if (const std::size_t length = quickInteger(bytes.data() + blanks, min, max, value); length != 0) {
      skipBytes(blanks + length);
      return value;
    }
  }
  return readIntInGeneral(min, max);
}

std::int64_t InputStream::readIntInGeneral(std::int64_t min, std::int64_t max) {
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

}  // namespace checklib
