// The token layer's integers, quoting and memory. Reals are in
// real_tokens.cc, so that a reader of no reals links no conversion of them.
#include "checklib/reading/tokens.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "checklib/checklib.h"
#include "checklib/verdict/run_settings_internal.h"  // the encoding a stream's words are shown in
#include "textutil/hex_digits.h"
#include "textutil/utf8.h"

namespace checklib::tokens {

// The sign is split off and the digits are summed unsigned, so that the range is tested once,
// before anything becomes signed. Every rejection gives the same result; integerForm tells the
// reasons apart.
ScannedInteger scanInteger(std::string_view word) {
  constexpr ScannedInteger Malformed{false, 0};
  const bool negative = word.starts_with('-');
  const std::size_t first = negative ? 1 : 0;
  const std::size_t digits = digitsFrom(word, first);
  // The digits must reach the word's end: "12a" has 2 digits in 3 bytes and fails, as do "" and
  // "-", which have none.
  if (digits == 0 || first + digits != word.size()) return Malformed;
  // "0" alone; no leading zeros, no "-0".
  if (word[first] == '0' && (digits > 1 || negative)) return Malformed;
  // 19 digits always fit in 64 unsigned bits; int64 has 19 at most.
  if (digits > 19) return Malformed;
  std::uint64_t magnitude = 0;
  for (std::size_t i = first; i < word.size(); ++i)
    magnitude = magnitude * 10 + static_cast<std::uint64_t>(word[i] - '0');
  // A negative value may reach one further: 9223372036854775808 passes with a minus sign and fails
  // without it.
  const std::uint64_t limit = std::uint64_t{std::numeric_limits<std::int64_t>::max()} + (negative ? 1 : 0);
  if (magnitude > limit) return Malformed;
  // Negated while still unsigned, where wrapping is defined; negating the lowest int64 as a signed
  // value would overflow.
  return {true, static_cast<std::int64_t>(negative ? 0 - magnitude : magnitude)};
}

// The order of the tests decides which reason a word with several gets: "+03" is a plus sign, not
// a leading zero.
IntegerForm integerForm(std::string_view word) {
  const bool hasSign = word.starts_with('-') || word.starts_with('+');
  const std::size_t first = hasSign ? 1 : 0;
  const std::size_t digits = digitsFrom(word, first);
  if (digits == 0 || first + digits != word.size()) return IntegerForm::NotAnInteger;
  if (word[0] == '+') return IntegerForm::PlusSign;
  // Comes before the leading zero test, so that "-00" ends here; "-03" has a nonzero digit and
  // goes on.
  if (word[0] == '-' && word.find_first_not_of('0', first) == std::string_view::npos)
    return IntegerForm::NegativeZero;
  if (word[first] == '0' && digits > 1) return IntegerForm::LeadingZero;
  // With signs and zeros settled above, scanInteger can only fail here on the range.
  return scanInteger(word).valid ? IntegerForm::Valid : IntegerForm::BeyondInt64;
}

std::string_view integerFormReason(IntegerForm form) {
  switch (form) {
    case IntegerForm::LeadingZero: return "leading zero";
    case IntegerForm::PlusSign: return "plus sign";
    case IntegerForm::NegativeZero: return "negative zero";
    case IntegerForm::Valid:
    case IntegerForm::NotAnInteger:
    case IntegerForm::BeyondInt64: break;
  }
  return {};
}

namespace {

// Whether a UTF-8 character reads as a blank or shows as nothing: C1
// controls, no-break and other spaces, zero-width ones.
bool blankLikeCharacter(char32_t c) {
  return (c >= 0x80 && c <= 0xA0) || c == 0x1680 || (c >= 0x2000 && c <= 0x200B) || c == 0x2028 ||
         c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000 || c == 0xFEFF;
}

// `at` must be inside the word. A result above 1 is a whole UTF-8 character, which the caller then
// copies or leaves out as one piece.
std::size_t streamPlainBytes(std::string_view word, std::size_t at) {
  const auto byte = static_cast<std::uint8_t>(word[at]);
  if (byte < 0x20 || byte == 0x7F || byte == '\\') return 0;
  if (byte < 0x80) return 1;
  if (runSettings.textEncoding == TextEncoding::Cp866) return byte == 0xFF ? 0 : 1;  // 0xFF: no-break space
  char32_t character = 0;
  const std::size_t length = platform::utf8Sequence(word, at, character);
  // With 0 the caller escapes a single byte and asks again at the next one, so a refused character
  // is not skipped whole.
  return length == 0 || blankLikeCharacter(character) ? 0 : length;
}

std::size_t validatorPlainBytes(std::string_view word, std::size_t at) {
  const auto byte = static_cast<std::uint8_t>(word[at]);
  return byte >= 0x20 && byte <= 0x7E && byte != '"' && byte != '\\' ? 1 : 0;
}

// How an escaped byte is written, in `room`.
std::string_view escaped(std::uint8_t byte, bool shortEscapes, char (&room)[4]) {
  // The view returned points at a literal or into `room`, so it must be used before `room` goes or
  // is written again.
  if (byte == '\\') return "\\\\";
  if (shortEscapes) {
    if (byte == '"') return "\\\"";
    if (byte == '\t') return "\\t";
    if (byte == '\n') return "\\n";
    if (byte == '\r') return "\\r";
  }
  // A tab comes out as \x09 here under the stream's rules, and as \t above under the validator's.
  room[0] = '\\';
  room[1] = 'x';
  room[2] = HexDigits[byte >> 4];
  room[3] = HexDigits[byte & 0xF];
  return {room, 4};
}

}  // namespace

const QuoteRules StreamQuoting{&streamPlainBytes, false};
const QuoteRules ValidatorQuoting{&validatorPlainBytes, true};

std::size_t appendShown(Text255& text, std::string_view word, const QuoteRules& rules, std::size_t length,
                        std::size_t most) {
  length = std::min(length, Text255::MaxLength);
  std::size_t at = 0;
  while (at < word.size() && at < most) {
    const std::size_t plain = rules.plainBytes(word, at);
    char room[4];
    const std::string_view piece =
        plain != 0 ? word.substr(at, plain)
                   : escaped(static_cast<std::uint8_t>(word[at]), rules.shortEscapes, room);
    // Stops at the first piece that does not fit, even if a later one would: with 3 bytes left, a
    // 4-byte \x01 ends the quote. What is shown is thus an unbroken start of the word.
    if (text.size() + piece.size() > length) break;
    text.append(piece);
    at += plain != 0 ? plain : 1;
  }
  return at;
}

Text255 withWord(Text255 prefix, std::string_view word, std::string_view suffix, std::size_t length) {
  length = std::min(length, Text255::MaxLength);
  // The inner min keeps the subtraction from wrapping: a prefix of 10 and a suffix of 5 leave 240
  // of 255, and a pair longer than `length` leaves 0, so no byte of the word is shown.
  const std::size_t room = length - std::min(length, prefix.size() + suffix.size());
  appendShown(prefix, word, StreamQuoting, prefix.size() + room, word.size());
  return prefix.append(suffix);
}

bool growMemory(void*& items, std::size_t& capacity, std::size_t size, std::size_t limit, std::size_t least,
                std::size_t itemSize) {
  if (size <= capacity) return true;
  // The limit is a limit, not a hint: a caller that asks past it gets no room.
  limit = std::min(limit, SIZE_MAX / itemSize);
  if (size > limit) return false;
  // Since `size` is within `limit`, the result holds it even when capped: from 4096, a need of
  // 5000 gives 8192, or 6000 under a limit of 6000. The limit also keeps the byte count below from
  // overflowing.
  const std::size_t grownCapacity = std::min(std::max({capacity * 2, size, least}), limit);
  void* grown = std::realloc(items, grownCapacity * itemSize);
  // A failed realloc leaves the old block allocated, so `items` and `capacity` are changed only
  // after this test.
  if (grown == nullptr) return false;
  items = grown;
  capacity = grownCapacity;
  return true;
}

}  // namespace checklib::tokens
