// The byte tests and the integer scan that the streams' inline calls use:
// they run for every word a checker reads, so they are compiled into the
// checker itself, where its constant ranges fold away. Plain C++ on any
// machine: a checker's build, whatever its flags, gets the same code, and
// what is written for one instruction set is compiled in the library.
// Nothing here is part of the library's interface; a checker calls the
// stream.
#ifndef CHECKLIB_DETAIL_QUICK_SCAN_H_
#define CHECKLIB_DETAIL_QUICK_SCAN_H_

#include <array>    // the table of blanks
#include <bit>      // std::countr_zero, std::endian
#include <cstddef>  // std::size_t
#include <cstdint>  // the fixed-width integers
#include <cstring>  // std::memcpy, the load of a word from any address
#include <limits>   // the int64 limits

namespace checklib::detail {

// Whether a byte is a blank (space, tab, CR, LF): a table, so that a test is
// one load; the loops that skip blanks run before every answer, word and
// number. The stream's end marker (0x1A) is no blank.
inline constexpr std::array<bool, 256> BlankBytes = [] {
  std::array<bool, 256> blanks{};
  blanks[' '] = blanks['\t'] = blanks['\r'] = blanks['\n'] = true;
  return blanks;
}();
inline bool isBlankByte(std::uint8_t byte) { return BlankBytes[byte]; }

// Eight bytes, the first one lowest, on any byte order.
[[gnu::always_inline]] inline std::uint64_t loadWord(const std::uint8_t* p) {
  std::uint64_t word = 0;
  std::memcpy(&word, p, sizeof word);
  if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
  return word;
}

// A word with `byte` in each of its eight bytes: the product with 0x01 in
// every byte (the largest word over the largest byte, as musl writes it).
constexpr std::uint64_t eachByte(std::uint8_t byte) {
  return std::numeric_limits<std::uint64_t>::max() / std::numeric_limits<std::uint8_t>::max() * byte;
}

// Each byte XORed with '0' gives a digit its value and leaves every other
// byte above 9.
inline constexpr std::uint64_t DigitZeros = eachByte('0');

// Of such values, the bytes that are no digit, as the top bit of a nibble:
// a value above 9 has a bit of the high nibble set, or gets one by adding 6
// (10 + 6 = 16), and a digit gets none; the addition's carries run only from
// bytes that are no digit already. Exact up to the first such byte, which is
// all that is read of it.
[[gnu::always_inline]] inline std::uint64_t nonDigits(std::uint64_t values) {
  constexpr std::uint64_t HighNibbles = eachByte(0xF0);
  return (values | (values + eachByte(16 - 10))) & HighNibbles;
}

// How many digits lead a word of values: 0 to 8.
[[gnu::always_inline]] inline unsigned leadingDigits(std::uint64_t values) {
  const std::uint64_t bad = nonDigits(values);
  return bad == 0 ? 8 : static_cast<unsigned>(std::countr_zero(bad)) / 8;
}

// The number that eight digit values (each below 10) spell, the first byte
// the most significant digit: pairs, then fours, then all eight, by
// multiply-adds within the word (the method of fast_float's
// parse_eight_digits_unrolled). Multiplying by 10 * 2^8 + 1 adds 10 times
// each digit to the digit after it, in that one's byte, and the shift moves
// each pair's value (below 100) into the pair's first byte; 100 * 2^16 + 1
// then joins pairs into fours, and 10000 * 2^32 + 1 fours into the eight.
// No byte carries into the next at the first step, so only the later ones
// mask the halves they join.
[[gnu::always_inline]] inline std::uint64_t eightDigitsValue(std::uint64_t v) {
  constexpr std::uint64_t LowBytesOfPairs = 0x00FF00FF00FF00FFu;
  constexpr std::uint64_t LowPairsOfFours = 0x0000FFFF0000FFFFu;
  v = (v * (10 * (std::uint64_t{1} << 8) + 1)) >> 8;
  v = ((v & LowBytesOfPairs) * (100 * (std::uint64_t{1} << 16) + 1)) >> 16;
  return ((v & LowPairsOfFours) * (10000 * (std::uint64_t{1} << 32) + 1)) >> 32;
}

// The number that the first `n` digit values spell, 0 <= n <= 8 (0 for
// none); two shifts, so that none is by 64.
[[gnu::always_inline]] inline std::uint64_t leadingDigitsValue(std::uint64_t values, unsigned n) {
  const unsigned half = 4 * (8 - n);
  return eightDigitsValue((values << half) << half);
}

// The number that the digit values before the first byte marked by
// nonDigits spell, from the lowest set bit of the marks (8n + 4 to 8n + 7
// before the nth byte, 0 <= n < 8): the shift by 64 - 8n is that bit's
// byte offset negated, which a machine's shift takes modulo 64; for n == 0
// any value.
[[gnu::always_inline]] inline std::uint64_t digitsBeforeMark(std::uint64_t values, unsigned markBit) {
  return eightDigitsValue(values << ((0U - (markBit & ~7U)) & 63U));
}

// The number that the first `n` of at most four digit values spell, 0 <= n
// <= 4 (0 for none): the four lowest bytes moved to the top of the word
// with n digits last, and only the two narrow steps of eightDigitsValue on
// them.
[[gnu::always_inline]] inline std::uint64_t fewDigitsValue(std::uint64_t values, unsigned n) {
  const std::uint64_t four = ((values << 32U) << (32U - 8 * n)) >> 32U;
  const std::uint64_t pairs = ((four * (10 * (std::uint64_t{1} << 8) + 1)) >> 8) & 0x00FF00FFU;
  return ((pairs * (100 * (std::uint64_t{1} << 16) + 1)) >> 16) & 0xFFFFU;
}

inline constexpr std::uint64_t PowersOf10[9] = {1,      10,      100,      1000,     10000,
                                                100000, 1000000, 10000000, 100000000};

// The bytes quickIntegerInWords reads from its start: a sign, three words
// and the byte after them; and before it: none.
inline constexpr std::size_t WordsRoom = 25;
inline constexpr std::size_t WordsBehind = 0;

struct QuickInteger {
  bool taken;          // false: not taken, for the general path
  std::uint8_t after;  // the blank after the number
  unsigned length;     // bytes up to that blank, also when out of range; 0 for a word that is no integer
  std::int64_t value;
};

// The first eight bytes after the sign, if any: both words are loaded and
// one is chosen, so that the load need not wait for the test of the sign,
// which would lengthen the chain from one number's end to the next one's.
[[gnu::always_inline]] inline std::uint64_t firstDigitWord(const std::uint8_t* p, bool negative) {
  const std::uint64_t unsignedWord = loadWord(p);
  const std::uint64_t signedWord = loadWord(p + 1);
  return negative ? signedWord : unsignedWord;
}

// Of a number whose first eight bytes are digits: how many digits it has,
// up to 19, and their value; a count of 0 if it is too long for an int64.
struct LongDigits {
  std::size_t count;  // as wide as an address, so that no index widens it
  std::uint64_t magnitude;
};

// Whether a magnitude of 16 to 19 digits passes int64 with its sign: above
// 2^63 - 1, or 2^63 for a negative number, which is where the magnitude less
// the sign's one has its top bit set. (A magnitude of 0 from all zeros
// after a sign passes too, a word not taken either way.)
[[gnu::always_inline]] inline bool passesInt64(std::uint64_t magnitude, bool negative) {
  return static_cast<std::int64_t>(magnitude - std::uint64_t{negative}) < 0;
}

// In words of eight digits, on any machine: one branch on the length class
// (up to 15 digits, more).
[[gnu::always_inline]] inline LongDigits longDigitsInWords(const std::uint8_t* digits, std::uint64_t d0,
                                                           bool negative) {
  constexpr LongDigits TooLong{0, 0};
  const std::uint64_t d1 = loadWord(digits + 8) ^ DigitZeros;
  const std::uint64_t bad1 = nonDigits(d1);
  if (bad1 != 0) {
    const unsigned more = static_cast<unsigned>(std::countr_zero(bad1)) / 8;
    return {8 + more, eightDigitsValue(d0) * PowersOf10[more] + leadingDigitsValue(d1, more)};
  }
  const std::uint64_t d2 = loadWord(digits + 16) ^ DigitZeros;
  const unsigned last = leadingDigits(d2);
  // 19 digits fit in 64 bits but may pass int64; 20 never fit.
  if (last > 3) return TooLong;
  const std::uint64_t magnitude =
      (eightDigitsValue(d0) * PowersOf10[8] + eightDigitsValue(d1)) * PowersOf10[last] + fewDigitsValue(d2, last);
  if (passesInt64(magnitude, negative)) return TooLong;
  return {16 + last, magnitude};
}

// The scans hand what they found to one of two functions of the caller,
// whose results they return, so that no path of them joins another and
// none of them builds a flag for the caller to test again:
//   taken(value, length, after)  an integer in [min, max], `length` bytes,
//                                followed by the blank `after`;
//   left(length, after)          anything else: a well-formed value out of
//                                the range with its length and the blank
//                                after it, or a word that is no integer (or
//                                not followed by a blank) with 0 and 0.
//
// decideInteger: what they make of the `count` digits at `digits` (0: none,
// or too many) of value `magnitude`, after a sign if `negative`, the first
// of them a zero if `zeroFirst`.
template <typename Taken, typename Left>
[[gnu::always_inline]] inline auto decideInteger(const std::uint8_t* digits, bool negative, std::size_t count,
                                                 std::uint64_t magnitude, bool zeroFirst, std::int64_t min,
                                                 std::int64_t max, Taken taken, Left left) {
  const auto length = static_cast<unsigned>(count + std::size_t{negative});
  // No digit (or too many); a leading zero, "-0" among them; no blank after
  // the word.
  if (count == 0) [[unlikely]] return left(0U, std::uint8_t{0});
  if (zeroFirst) [[unlikely]] {
    if (length != 1) return left(0U, std::uint8_t{0});
  }
  const std::uint8_t after = digits[count];
  if (!isBlankByte(after)) [[unlikely]] return left(0U, std::uint8_t{0});
  // Negated without a branch: all ones XORed, then one added.
  const std::uint64_t sign = 0 - std::uint64_t{negative};
  const auto value = static_cast<std::int64_t>((magnitude ^ sign) + std::uint64_t{negative});
  if (value < min || value > max) [[unlikely]] return left(length, after);
  return taken(value, length, after);
}

// The same as a record, for the tests that compare the scans.
inline constexpr auto TakenRecord = [](std::int64_t value, unsigned length, std::uint8_t after) {
  return QuickInteger{true, after, length, value};
};
inline constexpr auto LeftRecord = [](unsigned length, std::uint8_t after) {
  return QuickInteger{false, after, length, 0};
};

// An integer as readInt takes it, from `p` (no blank), where WordsRoom
// bytes from `p` and WordsBehind before it can be read: `-?[0-9]+` without
// leading zeros or "-0", within int64 and [min, max], followed by a blank.
// Anything else (a malformed word, a value out of range, an empty range) is
// left, for the caller's general path to report; a well-formed value out
// of the range comes with its length, so that the general path knows it for
// one without parsing it again.
//
// In words: a checker's loop runs through here twice a line, so it is
// short: a word for up to 7 digits, `Long` for more, and the checks as
// branches that well-formed data always passes.
template <LongDigits (*Long)(const std::uint8_t*, std::uint64_t, bool), typename Taken, typename Left>
[[gnu::always_inline]] inline auto scanIntegerWith(const std::uint8_t* p, std::int64_t min, std::int64_t max,
                                                   Taken taken, Left left) {
  const bool negative = p[0] == '-';
  const std::uint8_t* const digits = p + unsigned{negative};
  const std::uint64_t d0 = firstDigitWord(p, negative) ^ DigitZeros;
  const std::uint64_t bad0 = nonDigits(d0);
  std::size_t count = 0;
  std::uint64_t magnitude = 0;
  if (bad0 != 0) [[likely]] {
    const auto markBit = static_cast<unsigned>(std::countr_zero(bad0));
    count = markBit / 8;
    magnitude = digitsBeforeMark(d0, markBit);  // a count of 0 is no number
  } else {
    const LongDigits found = Long(digits, d0, negative);
    count = found.count;
    magnitude = found.magnitude;
  }
  return decideInteger(digits, negative, count, magnitude, static_cast<std::uint8_t>(d0) == 0, min, max, taken,
                       left);
}

template <LongDigits (*Long)(const std::uint8_t*, std::uint64_t, bool)>
[[gnu::always_inline]] inline QuickInteger quickIntegerWith(const std::uint8_t* p, std::int64_t min,
                                                            std::int64_t max) {
  return scanIntegerWith<Long>(p, min, max, TakenRecord, LeftRecord);
}

[[gnu::always_inline]] inline QuickInteger quickIntegerInWords(const std::uint8_t* p, std::int64_t min,
                                                               std::int64_t max) {
  return quickIntegerWith<longDigitsInWords>(p, min, max);
}

// The scan of both readers' readInt, and the bytes it reads from its start
// and before it: a buffer it scans keeps at least these readable, data or
// not.
inline constexpr std::size_t QuickIntegerRoom = WordsRoom;
inline constexpr std::size_t QuickIntegerBehind = WordsBehind;
template <typename Taken, typename Left>
[[gnu::always_inline]] inline auto scanInteger(const std::uint8_t* p, std::int64_t min, std::int64_t max, Taken taken,
                                               Left left) {
  return scanIntegerWith<longDigitsInWords>(p, min, max, taken, left);
}

// The scan's findings as a record, for the tests that compare it with its
// model.
[[gnu::always_inline]] inline QuickInteger quickInteger(const std::uint8_t* p, std::int64_t min, std::int64_t max) {
  return scanInteger(p, min, max, TakenRecord, LeftRecord);
}

}  // namespace checklib::detail

#endif  // CHECKLIB_DETAIL_QUICK_SCAN_H_
