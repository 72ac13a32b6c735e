// The token layer's reals, apart from the rest: the conversion brings in
// much of the C++ runtime, which a reader of no reals should neither link
// nor set up.
#include <charconv>
#include <cstdint>
#include <limits>
#include <system_error>

#include "checklib/reading/real_scan.h"
#include "checklib/reading/tokens.h"

namespace checklib::tokens {

ScannedReal scanReal(std::string_view word, const RealSyntax& syntax) {
  const RealPrefix prefix =
      scanRealFrom<true>(reinterpret_cast<const std::uint8_t*>(word.data()), word.size(), syntax);
  if (!prefix.whole || prefix.length != word.size()) return {false, 0, false, 0.0};
  return prefix.real;
}

GeneralValue convertInGeneral(bool negative, std::int64_t magnitude, const std::uint8_t* bytes,
                              std::size_t length) {
  GeneralValue converted{0.0, false};
  const char* const first = reinterpret_cast<const char*>(bytes);
  const std::from_chars_result parsed =
      std::from_chars(first, first + length, converted.value, std::chars_format::general);
  if (parsed.ec == std::errc::result_out_of_range) {
    // Too small for a double reads as a zero; too large is an infinity.
    converted.overflow = magnitude > 0;
    const double bound = converted.overflow ? std::numeric_limits<double>::infinity() : 0.0;
    converted.value = negative ? -bound : bound;
  }
  return converted;
}

}  // namespace checklib::tokens
