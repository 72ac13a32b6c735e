// The package format's flags for comparing tokens, and its reading of a real
// number, as problemtools' default output validator has them.
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "checklib/checklib.h"

namespace checklib {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isHexDigit(char c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// The length of the digits, a point and more digits at the front of `s`
// (at least one digit in all), or 0 where there is none.
template <typename Digit>
std::size_t mantissaLength(std::string_view s, Digit digit) {
  std::size_t i = 0;
  std::size_t digits = 0;
  while (i < s.size() && digit(s[i])) ++i, ++digits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && digit(s[i])) ++i, ++digits;
  }
  return digits == 0 ? 0 : i;
}

// The length of the exponent at the front of `s`, marked by `mark` (e or
// p, either case): the mark, an optional sign and decimal digits; 0 if
// there is none or it has no digits.
std::size_t exponentLength(std::string_view s, char mark) {
  if (s.empty() || (s[0] | 0x20) != mark) return 0;
  std::size_t i = 1;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  const std::size_t digits = i;
  while (i < s.size() && isDigit(s[i])) ++i;
  return i == digits ? 0 : i;
}

// Whether `s` is a mark and an optional sign with no digits after them,
// which glibc's sscanf takes as no exponent ("1e" is 1).
bool isBareMark(std::string_view s, char mark) {
  return (s.size() == 1 || (s.size() == 2 && (s[1] == '+' || s[1] == '-'))) && (s[0] | 0x20) == mark;
}

// The number's length at the front of `s`, a mantissa of `digit`s and an
// exponent marked by `mark`, if the rest is nothing or a bare mark; else 0.
template <typename Digit>
std::size_t numberLength(std::string_view s, Digit digit, char mark) {
  const std::size_t mantissa = mantissaLength(s, digit);
  if (mantissa == 0) return 0;
  const std::size_t length = mantissa + exponentLength(s.substr(mantissa), mark);
  const std::string_view rest = s.substr(length);
  return rest.empty() || (length == mantissa && isBareMark(rest, mark)) ? length : 0;
}

// A value from_chars could not give: beyond the doubles, where strtod says
// which way (infinity over, a tiny value or zero under). Rare, so the copy
// it needs does not matter.
std::optional<double> outOfRange(std::string_view word) {
  const std::string terminated(word);
  const double value = std::strtod(terminated.c_str(), nullptr);
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

struct Flag {
  std::string_view name;    // as the package writes it
  std::string_view option;  // as an option on the command line
};
constexpr Flag CaseSensitive{"case_sensitive", "--case-sensitive"};
constexpr Flag SpaceChangeSensitive{"space_change_sensitive", "--space-change-sensitive"};
constexpr Flag AbsoluteTolerance{"float_absolute_tolerance", "--float-absolute-tolerance"};
constexpr Flag RelativeTolerance{"float_relative_tolerance", "--float-relative-tolerance"};
constexpr Flag Tolerance{"float_tolerance", "--float-tolerance"};

bool is(std::string_view argument, const Flag& flag) { return argument == flag.name || argument == flag.option; }

}  // namespace

std::optional<double> packageReal(std::string_view word) {
  std::string_view rest = word;
  const bool negative = !rest.empty() && rest[0] == '-';
  if (!rest.empty() && (rest[0] == '-' || rest[0] == '+')) rest.remove_prefix(1);
  double value = 0;
  std::from_chars_result read{};
  std::string_view number;
  const bool hex = rest.size() > 2 && rest[0] == '0' && (rest[1] | 0x20) == 'x' &&
                   mantissaLength(rest.substr(2), isHexDigit) != 0;
  if (hex) {
    number = rest.substr(2, numberLength(rest.substr(2), isHexDigit, 'p'));
    read = std::from_chars(number.data(), number.data() + number.size(), value, std::chars_format::hex);
  } else {
    number = rest.substr(0, numberLength(rest, isDigit, 'e'));
    read = std::from_chars(number.data(), number.data() + number.size(), value, std::chars_format::general);
  }
  if (number.empty()) return std::nullopt;
  if (read.ec == std::errc::result_out_of_range) return outOfRange(word);
  if (read.ec != std::errc() || read.ptr != number.data() + number.size()) return std::nullopt;
  return negative ? -value : value;
}

PackageFlags packageFlags() {
  PackageFlags flags;
  const std::span<const std::string_view> arguments = extraArguments();
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    if (is(argument, CaseSensitive)) {
      flags.caseSensitive = true;
      continue;
    }
    if (is(argument, SpaceChangeSensitive)) {
      flags.spaceChangeSensitive = true;
      continue;
    }
    const bool absolute = is(argument, AbsoluteTolerance);
    const bool relative = is(argument, RelativeTolerance);
    const bool both = is(argument, Tolerance);
    if (!absolute && !relative && !both) finish(ResultCode::Fail, text("unknown flag \"", argument, "\""));
    if (i + 1 == arguments.size()) finish(ResultCode::Fail, text("\"", argument, "\" needs a real number, found nothing"));
    const std::optional<double> value = packageReal(arguments[++i]);
    if (!value) finish(ResultCode::Fail, text("\"", argument, "\" needs a real number, found \"", arguments[i], "\""));
    if (absolute || both) flags.absoluteTolerance = *value;
    if (relative || both) flags.relativeTolerance = *value;
  }
  return flags;
}

}  // namespace checklib
