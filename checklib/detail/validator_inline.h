// The bodies of the Validator's reads that run for every number and
// separator of a test: inline, so that they are compiled into the validator
// with its constant ranges, and kept here so that validator.h shows the
// calls and their contracts only. Included by validator.h, at its end.
#ifndef CHECKLIB_DETAIL_VALIDATOR_INLINE_H_
#define CHECKLIB_DETAIL_VALIDATOR_INLINE_H_

#include <cstdint>  // the fixed-width integers

#include "checklib/detail/quick_scan.h"

namespace checklib {

[[gnu::always_inline]] inline std::int64_t Validator::readInt(std::int64_t min, std::int64_t max) {
  // A number whole in the buffer and followed there by a blank is taken
  // straight from it; the byte after the data is the byte source's sentinel,
  // neither a digit nor a blank, so the scan never takes bytes that are not
  // data. A buffer edge, the end of data or any doubt goes to the general
  // path, which reports what is wrong.
  static_assert(reading::ByteSource::ReadBehind >= detail::QuickIntegerBehind &&
                reading::ByteSource::ReadAhead >= detail::QuickIntegerRoom);
  const auto general = [this, min, max](unsigned, std::uint8_t) { return readIntInGeneral(min, max); };
  const auto taken = [this](std::int64_t value, unsigned length, std::uint8_t) {
    source_.consume(length);
    return value;
  };
  return detail::scanInteger(source_.buffered(), min, max, taken, general);
}

inline void Validator::readSpace() {
  // The sentinel after the data is no space: at the end of the buffer the
  // test fails and the general path refills.
  if (*source_.buffered() == ' ') [[likely]] {
    source_.consume(1);
    return;
  }
  readSeparatorInGeneral(' ');
}

inline void Validator::readLineEnd() {
  if (*source_.buffered() == '\n') [[likely]] {
    source_.consume(1);
    startLine();
    return;
  }
  readSeparatorInGeneral('\n');
}

}  // namespace checklib

#endif  // CHECKLIB_DETAIL_VALIDATOR_INLINE_H_
