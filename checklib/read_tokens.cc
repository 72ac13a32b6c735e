// Words and integers read from a stream. Kept apart from the byte calls so
// that a checker that reads no numbers links none of the conversions; reals
// have a file of their own for the same reason.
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
