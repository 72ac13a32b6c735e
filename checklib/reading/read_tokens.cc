// Words and integers read from a stream. Kept apart from the byte calls so
// that a checker that reads no numbers links none of the conversions; reals
// have a file of their own for the same reason.
#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "checklib/checklib.h"
#include "checklib/reading/input_stream_internal.h"
#include "checklib/reading/read_tokens_internal.h"
#include "checklib/verdict/run_settings_internal.h"
#include "textutil/hex_digits.h"
#include "textutil/utf8.h"

namespace checklib {

namespace {

using tokens::digitsFrom;
using tokens::withWord;

// The most of a message that expectWord's word takes, quotes included.
constexpr std::size_t ExpectedWordRoom = 102;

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

// Whether a UTF-8 character reads as a blank or shows as nothing: C1
// controls, no-break and other spaces, zero-width ones.
bool blankLikeCharacter(char32_t c) {
  return (c >= 0x80 && c <= 0xA0) || c == 0x1680 || (c >= 0x2000 && c <= 0x200B) || c == 0x2028 ||
         c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000 || c == 0xFEFF;
}

// How many bytes of `word` from `at` stand as they are (0: the byte at `at`
// is written \xHH).
std::size_t plainBytesAt(std::string_view word, std::size_t at) {
  const auto byte = static_cast<std::uint8_t>(word[at]);
  if (byte < 0x20 || byte == 0x7F || byte == '\\') return 0;
  if (byte < 0x80) return 1;
  if (runSettings.textEncoding == TextEncoding::Cp866) return byte == 0xFF ? 0 : 1;  // 0xFF: no-break space
  char32_t character = 0;
  const std::size_t length = platform::utf8Sequence(word, at, character);
  return length == 0 || blankLikeCharacter(character) ? 0 : length;
}

// The bytes of a word, or of a line without its line end, from the start of
// `bytes`.
std::size_t wordLength(std::span<const std::uint8_t> bytes) {
  std::size_t length = 0;
  while (length < bytes.size() && !isBlankByte(bytes[length])) ++length;
  return length;
}

std::size_t lineLength(std::span<const std::uint8_t> bytes) {
  std::size_t length = 0;
  while (length < bytes.size() && bytes[length] != '\n' && bytes[length] != '\r') ++length;
  return length;
}

}  // namespace

namespace tokens {

Text255 withWord(const Text255& prefix, std::string_view word, std::string_view suffix) {
  return withWord(prefix, word, suffix, Text255::MaxLength);
}

Text255 withWord(Text255 prefix, std::string_view word, std::string_view suffix, std::size_t length) {
  length = std::min(length, Text255::MaxLength);
  const std::size_t room = length - std::min(length, prefix.size() + suffix.size());
  const std::size_t end = prefix.size() + room;
  for (std::size_t at = 0; at < word.size();) {
    const std::size_t plain = plainBytesAt(word, at);
    if (plain != 0) {
      if (prefix.size() + plain > end) break;
      prefix.append(word.substr(at, plain));
      at += plain;
      continue;
    }
    const auto byte = static_cast<std::uint8_t>(word[at]);
    const char escaped[4] = {'\\', 'x', HexDigits[byte >> 4], HexDigits[byte & 0xF]};
    const std::string_view written = byte == '\\' ? std::string_view("\\\\") : std::string_view(escaped, 4);
    if (prefix.size() + written.size() > end) break;
    prefix.append(written);
    ++at;
  }
  return prefix.append(suffix);
}

}  // namespace tokens

void InputStream::malformed(std::string_view expected, std::string_view word) const {
  streamFail(ResultCode::PresentationError,
             withWord(text("line ", lastLine(), ": expected ", expected, ", found \""), word, "\""));
}

void InputStream::outOfRange(std::string_view kind, std::string_view name, std::string_view word,
                             const Text255& range) const {
  const Text255 prefix = name.empty() ? text("line ", lastLine(), ": ", kind, " ")
                                      : text("line ", lastLine(), ": ", name, " = ");
  streamFail(ResultCode::WrongAnswer, withWord(prefix, word, range.view()));
}

bool tokens::growWordMemory(std::uint8_t*& bytes, std::size_t& capacity, std::size_t size, std::size_t limit) {
  if (size <= capacity) return true;
  // The cap is a limit, not a hint: a caller that asks past it gets no room.
  if (size > limit) return false;
  const std::size_t grownCapacity = std::min(std::max({capacity * 2, size, std::size_t{4096}}), limit);
  void* grown = std::realloc(bytes, grownCapacity);
  if (grown == nullptr) return false;
  bytes = static_cast<std::uint8_t*>(grown);
  capacity = grownCapacity;
  return true;
}

bool InputStream::holdLongWord(std::size_t size) {
  return tokens::growWordMemory(longWord_, longWordCapacity_, size, MaxWordLength);
}

std::string_view InputStream::takeWord(std::string_view expected) {
  if (longWordCapacity_ > KeptLongWord) StreamInternals::releaseLongWord(*this);
  if (seekEnd()) {
    failIfNeverOpened();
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
    markWordEnd();
    return word;
  }
  // The word goes on past the buffer.
  return copyAcrossBuffers(length, &wordLength, "word");
}

std::string_view InputStream::copyAcrossBuffers(std::size_t length, RunLength runLength, std::string_view what) {
  const std::uint64_t startLine = line();
  markWordLine(startLine);
  std::span<const std::uint8_t> bytes = window();
  std::size_t size = 0;
  while (!bytes.empty()) {
    if (length > MaxWordLength - size) {
      streamFail(ResultCode::PresentationError,
                 text("line ", startLine, ": ", what, " longer than ", MaxWordLength, " bytes"));
    }
    if (!holdLongWord(size + length))
      streamFail(ResultCode::Fail, text("line ", startLine, ": out of memory for a ", what));
    if (length != 0) std::memcpy(longWord_ + size, bytes.data(), length);
    size += length;
    const bool ended = length < bytes.size();
    skipBytes(length);
    if (ended) break;
    bytes = window();
    length = runLength(bytes);
  }
  return {reinterpret_cast<const char*>(longWord_), size};
}

std::string_view InputStream::readWord() { return takeWord("a word"); }

std::int64_t InputStream::readIntInGeneral(std::int64_t min, std::int64_t max) {
  if (min > max) finish(ResultCode::Fail, text("readInt: empty range [", min, ", ", max, "]"));
  const std::string_view word = takeWord("an integer");
  std::int64_t value = 0;
  if (!parseInteger(word, value)) malformed("an integer", word);
  if (value < min || value > max)
    outOfRange("integer", {}, word, text(" is out of range [", min, ", ", max, "]"));
  return value;
}

void InputStream::integerOutOfRange(std::string_view name, std::int64_t value, std::int64_t min,
                                    std::int64_t max) const {
  // A value read is written in decimal exactly as it stood.
  char digits[24];
  const std::to_chars_result written = std::to_chars(digits, digits + sizeof digits, value);
  outOfRange("integer", name, std::string_view(digits, static_cast<std::size_t>(written.ptr - digits)),
             text(" is out of range [", min, ", ", max, "]"));
}

namespace {

constexpr std::int64_t AnyInt64Min = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t AnyInt64Max = std::numeric_limits<std::int64_t>::max();

}  // namespace

std::int64_t InputStream::readInt(std::int64_t min, std::int64_t max, std::string_view name) {
  if (min > max) finish(ResultCode::Fail, text("readInt: empty range [", min, ", ", max, "]"));
  // Read over the whole range, so that the range message can name it.
  const std::int64_t value = readInt(AnyInt64Min, AnyInt64Max);
  if (value < min || value > max) integerOutOfRange(name, value, min, max);
  return value;
}

std::vector<std::int64_t> InputStream::readInts(std::int64_t count, std::int64_t min, std::int64_t max,
                                                std::string_view name) {
  if (count < 0) finish(ResultCode::Fail, text("readInts: negative count ", count));
  if (min > max) finish(ResultCode::Fail, text("readInts: empty range [", min, ", ", max, "]"));
  // Read into the stream's own memory first: a run that ends on a bad
  // number leaves no vector behind, as no frame of the library may. It grows
  // as the numbers come, since a count from a file may be far beyond the
  // numbers there are.
  for (std::int64_t i = 0; i < count; ++i) {
    const std::int64_t value = readInt(AnyInt64Min, AnyInt64Max);
    if (value < min || value > max) [[unlikely]] {
      integerOutOfRange((name.empty() ? Text255() : text(name, "[", i, "]")).view(), value, min, max);
    }
    const auto at = static_cast<std::size_t>(i);
    if (at == intsCapacity_ && !holdInts(at + 1)) {
      streamFail(ResultCode::Fail, text("line ", lastLine(), ": out of memory for ", count, " integers"));
    }
    ints_[at] = value;
  }
  return std::vector<std::int64_t>(ints_, ints_ + count);
}

bool InputStream::holdInts(std::size_t size) {
  const std::size_t capacity = std::max<std::size_t>({size, intsCapacity_ * 2, 1024});
  if (capacity > SIZE_MAX / sizeof(std::int64_t)) return false;
  void* grown = std::realloc(ints_, capacity * sizeof(std::int64_t));
  if (grown == nullptr) return false;
  ints_ = static_cast<std::int64_t*>(grown);
  intsCapacity_ = capacity;
  return true;
}

void InputStream::expectWord(std::string_view expected, Letters letters) {
  // Cut to leave room in the message for the word found.
  const Text255 quoted = withWord("\"", expected, "\"", ExpectedWordRoom);
  const std::string_view word = takeWord(quoted.view());
  if (!sameWord(word, expected, letters)) {
    streamFail(ResultCode::PresentationError,
               withWord(text("line ", lastLine(), ": expected ", quoted, ", found \""), word, "\""));
  }
}

std::string_view InputStream::readLongLine() {
  if (longWordCapacity_ > KeptLongWord) StreamInternals::releaseLongWord(*this);
  if (atEnd()) {
    failIfNeverOpened();
    return {};
  }
  const std::span<const std::uint8_t> bytes = window();
  const std::size_t length = lineLength(bytes);
  // The line end and the byte after it in the buffer: consuming them refills
  // nothing, so the line can stay where it is.
  const std::size_t ending =
      length + 1 < bytes.size() && bytes[length] == '\r' && bytes[length + 1] == '\n' ? 2 : 1;
  if (length + ending < bytes.size()) {
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), length);
    // Marked before its line end is taken, which the position after it
    // would count.
    skipBytes(length);
    markWordEnd();
    skipBytes(ending);
    return text;
  }
  const std::string_view longLine = copyAcrossBuffers(length, &lineLength, "line");
  skipLine();
  return longLine;
}

}  // namespace checklib
