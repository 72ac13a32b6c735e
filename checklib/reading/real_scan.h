// One pass over a real's bytes: the form checked, the digits gathered and
// the value converted as each byte is read once. The token layer's scanReal
// runs it over a word; a stream runs it inline over its buffer, where the
// word's end is where the form stops.
#ifndef CHECKLIB_READING_REAL_SCAN_H_
#define CHECKLIB_READING_REAL_SCAN_H_

#include <algorithm>  // std::min
#include <bit>        // std::countr_zero
#include <cfloat>     // FLT_EVAL_METHOD
#include <cstddef>
#include <cstdint>

#include "checklib/detail/quick_scan.h"
#include "checklib/reading/tokens.h"

namespace checklib::tokens {

// What a scan found from a run of bytes: how far the form went, and whether
// those bytes are a whole real, `real` then being its reading.
struct RealPrefix {
  std::size_t length;
  bool whole;
  ScannedReal real;
};

// The powers of ten that a double holds exactly.
inline constexpr double ExactPowersOf10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                             1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                             1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
inline constexpr std::int64_t ExactPowers = 22;
// Digits that a 64-bit mantissa always holds, and the largest mantissa a
// double holds exactly.
inline constexpr std::size_t MantissaDigits = 19;
inline constexpr std::uint64_t ExactMantissa = std::uint64_t{1} << 53;
// Whether double arithmetic rounds each operation once, to a double (not
// through a wider register): then a product or quotient of two exact
// doubles is the nearest double to the exact result.
inline constexpr bool RoundsToDouble = FLT_EVAL_METHOD == 0;

// What one pass over a real's bytes found of its value: the digits as one
// integer (exact when `significant` is at most 19), the power of ten it is
// scaled by, and roughly the decimal position of the first significant digit,
// which is all that is needed to tell a value too large for a double from one
// too small.
struct RealDigits {
  bool negative;
  std::uint64_t mantissa;
  std::size_t significant;
  std::int64_t power;
  std::int64_t magnitude;
};

// The nearest double by std::from_chars of the bytes the scan found, for
// what convert() cannot do exactly, and whether it overflows; in
// real_tokens.cc. Taken and given by value, so that the scan's state stays in
// registers.
struct GeneralValue {
  double value;
  bool overflow;
};
GeneralValue convertInGeneral(bool negative, std::int64_t magnitude, const std::uint8_t* bytes,
                              std::size_t length);

// The nearest double: where the mantissa and the power of ten are both exact
// doubles, their product or quotient, rounded once, is it (Clinger's fast
// path); otherwise convertInGeneral.
[[gnu::always_inline]] inline void convert(const RealDigits& digits, const std::uint8_t* bytes,
                                           std::size_t length, ScannedReal& scanned) {
  if (RoundsToDouble && digits.significant <= MantissaDigits && digits.mantissa <= ExactMantissa &&
      digits.power >= -ExactPowers && digits.power <= ExactPowers) [[likely]] {
    const auto mantissa = static_cast<double>(digits.mantissa);
    const double value = digits.power < 0 ? mantissa / ExactPowersOf10[-digits.power]
                                          : mantissa * ExactPowersOf10[digits.power];
    scanned.value = digits.negative ? -value : value;
    return;
  }
  const GeneralValue general = convertInGeneral(digits.negative, digits.magnitude, bytes, length);
  scanned.value = general.value;
  scanned.overflow = general.overflow;
}

// The digits from `bytes[at]` on, appended to `mantissa` (which wraps past
// 19 digits; the count tells); returns where they stop. Unbounded, eight
// bytes are tested at a time, as words: the scan may load up to seven bytes
// past the byte that stops it.
template <bool Bounded>
[[gnu::always_inline]] inline std::size_t digitRun(const std::uint8_t* bytes, std::size_t size,
                                                   std::size_t at, std::uint64_t& mantissa) {
  if constexpr (Bounded) {
    for (; at < size && isDigit(static_cast<char>(bytes[at])); ++at)
      mantissa = mantissa * 10 + static_cast<unsigned>(bytes[at] - '0');
    return at;
  } else {
    for (;; at += 8) {
      const std::uint64_t values = detail::loadWord(bytes + at) ^ detail::DigitZeros;
      const std::uint64_t others = detail::nonDigits(values);
      if (others != 0) {
        const unsigned count = static_cast<unsigned>(std::countr_zero(others)) / 8;
        mantissa = mantissa * detail::PowersOf10[count] + detail::leadingDigitsValue(values, count);
        return at + count;
      }
      mantissa = mantissa * detail::PowersOf10[8] + detail::eightDigitsValue(values);
    }
  }
}

// The form, the digits and the conversion in one pass over the bytes: each
// byte is read once. Bounded, the scan stops at `size` (a word's bytes);
// otherwise only at a byte that no real holds (a buffer's).
template <bool Bounded>
[[gnu::always_inline]] inline RealPrefix scanRealFrom(const std::uint8_t* bytes, std::size_t size,
                                                      const RealSyntax& syntax) {
  const auto has = [size](std::size_t at) { return !Bounded || at < size; };
  // A digit's value, and 10 or more for any other byte.
  const auto digitAt = [&has, bytes](std::size_t at) -> unsigned {
    return has(at) ? static_cast<unsigned>(bytes[at]) - '0' : 10;
  };
  RealPrefix prefix{0, false, {false, 0, false, 0.0}};
  RealDigits digits{has(0) && bytes[0] == '-', 0, 0, 0, 0};
  const std::size_t first = digits.negative ? 1 : 0;
  std::size_t at = first;
  while (digitAt(at) == 0) ++at;
  const std::size_t integerZeros = at - first;
  at = digitRun<Bounded>(bytes, size, at, digits.mantissa);
  const std::size_t integerDigits = at - first;
  if (integerDigits == 0) return prefix;
  if (!syntax.leadingZeros && integerZeros != 0 && integerDigits > 1) return prefix;
  const std::size_t integerSignificant = integerDigits - integerZeros;
  std::size_t fractionDigits = 0;
  std::size_t fractionZeros = 0;
  if (has(at) && bytes[at] == '.') {
    const std::size_t point = ++at;
    if (integerSignificant == 0) {
      while (digitAt(at) == 0) ++at;
      fractionZeros = at - point;
    }
    at = digitRun<Bounded>(bytes, size, at, digits.mantissa);
    fractionDigits = at - point;
    if (fractionDigits == 0) return prefix;
  }
  digits.significant =
      integerSignificant != 0 ? integerSignificant + fractionDigits : fractionDigits - fractionZeros;
  digits.magnitude = integerSignificant != 0 ? static_cast<std::int64_t>(integerSignificant)
                                             : -static_cast<std::int64_t>(fractionZeros);
  std::int64_t exponent = 0;
  bool hasExponent = false;
  if (syntax.exponent && has(at) && (bytes[at] == 'e' || bytes[at] == 'E')) {
    ++at;
    const bool negativeExponent = has(at) && bytes[at] == '-';
    if (has(at) && (bytes[at] == '-' || bytes[at] == '+')) ++at;
    const std::size_t exponentFirst = at;
    for (unsigned digit = digitAt(at); digit < 10; digit = digitAt(++at))
      exponent = std::min<std::int64_t>(exponent * 10 + digit, std::int64_t{1} << 40);
    if (at == exponentFirst) return prefix;
    if (negativeExponent) exponent = -exponent;
    hasExponent = true;
  }
  prefix.length = at;
  // A negative zero: nothing but zeros after the sign and the point.
  if (!syntax.negativeZero && digits.negative && digits.significant == 0 && !hasExponent) return prefix;
  digits.magnitude += exponent;
  digits.power = exponent - static_cast<std::int64_t>(fractionDigits);
  prefix.whole = true;
  prefix.real.valid = true;
  prefix.real.decimals = fractionDigits;
  convert(digits, bytes, at, prefix.real);
  return prefix;
}

// The longest real of the checker's form that starts at `bytes` and stops
// at the first byte that cannot go on with it, read as scanReal reads a
// word. The bytes must end in one that no real holds (neither a digit nor a
// sign, a point or an 'e'), as a buffer's sentinel is, and RealPrefixRoom
// more bytes after that one must be readable: the scan tests no length, and
// loads digits eight bytes at a time.
inline constexpr std::size_t RealPrefixRoom = 7;
[[gnu::always_inline]] inline RealPrefix scanCheckerRealPrefix(const std::uint8_t* bytes) {
  // The syntax a constant, so that its tests fold away.
  return scanRealFrom<false>(bytes, 0, CheckerReals);
}

}  // namespace checklib::tokens

#endif  // CHECKLIB_READING_REAL_SCAN_H_
