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

// Whether `s` is an exponent marked by `mark` (e or p, either case) with an
// optional sign and decimal digits, or empty.
bool isExponentOrEmpty(std::string_view s, char mark) {
  if (s.empty()) return true;
  if ((s[0] | 0x20) != mark) return false;
  std::size_t i = 1;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  if (i == s.size()) return false;
  for (; i < s.size(); ++i) {
    if (!isDigit(s[i])) return false;
  }
  return true;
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
  if (rest.size() > 2 && rest[0] == '0' && (rest[1] | 0x20) == 'x' && mantissaLength(rest.substr(2), isHexDigit) != 0) {
    const std::string_view digits = rest.substr(2);
    if (!isExponentOrEmpty(digits.substr(mantissaLength(digits, isHexDigit)), 'p')) return std::nullopt;
    read = std::from_chars(digits.data(), digits.data() + digits.size(), value, std::chars_format::hex);
  } else {
    const std::size_t length = mantissaLength(rest, isDigit);
    if (length == 0 || !isExponentOrEmpty(rest.substr(length), 'e')) return std::nullopt;
    read = std::from_chars(rest.data(), rest.data() + rest.size(), value, std::chars_format::general);
  }
  if (read.ec == std::errc::result_out_of_range) return outOfRange(word);
  if (read.ec != std::errc() || read.ptr != rest.data() + rest.size()) return std::nullopt;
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
