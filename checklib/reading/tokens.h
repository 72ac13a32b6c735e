// The token layer under the checker's streams and the validator: integers,
// reals and words scanned, and words quoted in messages, by code written
// once. Where the two readers differ (which reals they take, which bytes make
// a word, how a quoted byte is shown) the difference is a policy, a constant
// each reader passes. A scan returns what it found as a small struct and
// reports nothing: each reader turns a result into its own failure (a
// stream's role decides its verdict; a validator's is invalid or a fault).
//
// The readers' fast paths (the quick integer scan of detail/quick_scan.h, a
// validator's separators) stand before all this, inline; they come here for
// what they do not decide.
#ifndef CHECKLIB_READING_TOKENS_H_
#define CHECKLIB_READING_TOKENS_H_

#include <algorithm>  // std::min
#include <cstddef>
#include <cstdint>
#include <cstring>  // std::memcpy
#include <span>
#include <string_view>

#include "textutil/textutil.h"  // Text255

namespace checklib::tokens {

inline bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The digits of `word` from `at`; how many.
inline std::size_t digitsFrom(std::string_view word, std::size_t at) {
  std::size_t end = at;
  while (end < word.size() && isDigit(word[end])) ++end;
  return end - at;
}

// The bytes from the start of `bytes`, at most `most` of them, for which
// `inRun` holds: a word's bytes, a line's.
template <typename InRun>
std::size_t runLength(const std::uint8_t* bytes, std::size_t most, InRun inRun) {
  std::size_t length = 0;
  while (length < most && inRun(bytes[length])) ++length;
  return length;
}

// An integer word as both readers take it: `-?[0-9]+` without leading zeros
// ("0" itself aside), never "-0" or "+", within int64.
struct ScannedInteger {
  bool valid;
  std::int64_t value;
};
ScannedInteger scanInteger(std::string_view word);

// Why a word is or is not an integer as scanInteger takes it, for the
// readers' messages: a form that is an integer's but for one rule, or a
// well-formed integer beyond int64. Worked out only once a read has failed.
enum class IntegerForm : int {
  Valid = 0,
  NotAnInteger = 1,  // none of the forms below
  LeadingZero = 2,   // "03", "-03", "00"
  PlusSign = 3,      // "+3", "+0"
  NegativeZero = 4,  // "-0", "-00"
  BeyondInt64 = 5,   // "99999999999999999999", "-9223372036854775809"
};
IntegerForm integerForm(std::string_view word);
// The reason a message gives after the word, in parentheses: "leading
// zero", "plus sign", "negative zero"; empty for the other forms.
std::string_view integerFormReason(IntegerForm form);

// Which decimal forms a reader takes as a real number: the checker's,
// `-?[0-9]+(\.[0-9]+)?([eE][+-]?[0-9]+)?`, or the validator's strict one,
// `-?(0|[1-9][0-9]*)(\.[0-9]+)?` and never a negative zero.
struct RealSyntax {
  bool exponent;
  bool leadingZeros;
  bool negativeZero;
};
inline constexpr RealSyntax CheckerReals{true, true, true};
inline constexpr RealSyntax StrictReals{false, false, false};

struct ScannedReal {
  bool valid;            // the form the syntax takes
  std::size_t decimals;  // the digits after the point
  bool overflow;         // beyond the largest double: the value is an infinity
  double value;          // the nearest double; below the smallest, a zero of the word's sign
};
// In real_tokens.cc, apart from the integers: the conversion brings in much
// of the C++ runtime, which a reader of no reals should not link.
ScannedReal scanReal(std::string_view word, const RealSyntax& syntax);

// How a word quoted in a message shows its bytes. Each byte is shown as
// itself, as a short escape (\\ always; \" \t \n \r where `shortEscapes`)
// or as \xHH; `plainBytes` says how many bytes from `at` stand as they are
// (0: the byte at `at` is escaped).
struct QuoteRules {
  std::size_t (*plainBytes)(std::string_view word, std::size_t at);
  bool shortEscapes;
};
// The checker's streams: bytes that show as themselves in the run's
// encoding; control bytes, a backslash and bytes that would read as a blank
// of another kind escaped, so that nothing quoted reads as a blank.
extern const QuoteRules StreamQuoting;
// The validator's: printable ASCII but '"' and '\' as itself; plain ASCII
// messages.
extern const QuoteRules ValidatorQuoting;

// Appends `word` to `text` as `rules` show it, each byte or escape whole,
// while the text stays within `length` bytes and at most `most` bytes of
// the word are shown; returns how many were.
std::size_t appendShown(Text255& text, std::string_view word, const QuoteRules& rules, std::size_t length,
                        std::size_t most);

// `prefix`, then `word` as a stream quotes it, cut so that `suffix` still
// fits in `length` bytes (255 by default).
Text255 withWord(Text255 prefix, std::string_view word, std::string_view suffix,
                 std::size_t length = Text255::MaxLength);

// Grows `items` (realloc'd memory for `capacity` of them) to hold `size`:
// doubled, at least `least`, at most `limit`. False when `size` is over
// `limit` or memory runs out; the items held stay as they were.
bool growMemory(void*& items, std::size_t& capacity, std::size_t size, std::size_t limit, std::size_t least,
                std::size_t itemSize);
template <typename T>
bool grow(T*& items, std::size_t& capacity, std::size_t size, std::size_t limit, std::size_t least) {
  void* held = items;
  const bool grown = growMemory(held, capacity, size, limit, least, sizeof(T));
  items = static_cast<T*>(held);
  return grown;
}
// The least a word's memory and an integer array are grown to.
inline constexpr std::size_t LeastWordMemory = 4096;
inline constexpr std::size_t LeastInts = 1024;

// Whether a run that ends in the buffer is returned where it lies (valid
// until the reader moves past it), or always copied: a line whose line end
// is to be consumed too may need the buffer refilled.
enum class InPlace : int { WhereItEnds = 0, Never = 1 };

struct TakenRun {
  std::string_view bytes;
  bool whole;        // false: the run goes on past the limit
  bool outOfMemory;  // no memory to copy it into; bytes is then empty
};

// Takes the run of bytes for which `inRun` holds, at most `limit` of them,
// from `source`, which gives
//   window()   the unconsumed bytes, read as needed; empty at the end of data
//   skip(n)    consumes the first n of them
//   copying()  told once, before the run is first copied.
// A run that goes on past the buffer is copied into `memory` (of `capacity`
// bytes, grown as tokens::grow does, up to `limit`) a buffer at a time, so
// that memory holds one run, whatever the size of the file.
template <typename Source, typename InRun>
TakenRun takeRun(Source& source, InRun inRun, std::size_t limit, InPlace inPlace, std::uint8_t*& memory,
                 std::size_t& capacity) {
  std::size_t size = 0;
  bool copied = false;
  for (std::span<const std::uint8_t> bytes = source.window(); !bytes.empty(); bytes = source.window()) {
    const std::size_t length = runLength(bytes.data(), std::min(bytes.size(), limit - size), inRun);
    // Where the run stops in the window: at a byte that is none of it, or
    // at the limit with more of it there.
    const bool stops = length < bytes.size();
    const bool whole = !stops || !inRun(bytes[length]);
    if (stops && !copied && inPlace == InPlace::WhereItEnds) {
      source.skip(length);
      return {{reinterpret_cast<const char*>(bytes.data()), length}, whole, false};
    }
    if (!copied) source.copying();
    copied = true;
    if (!grow(memory, capacity, size + length, limit, LeastWordMemory)) return {{}, false, true};
    if (length != 0) std::memcpy(memory + size, bytes.data(), length);
    size += length;
    source.skip(length);
    if (stops) return {{reinterpret_cast<const char*>(memory), size}, whole, false};
  }
  return {{reinterpret_cast<const char*>(memory), size}, true, false};
}

}  // namespace checklib::tokens

#endif  // CHECKLIB_READING_TOKENS_H_
