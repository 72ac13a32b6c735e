// Reals read from a stream, apart from words and integers: the conversion
// brings in much of the C++ runtime, which a checker that reads no reals
// should neither link nor set up.
#include "checklib/checklib.h"
#include "checklib/reading/tokens.h"

namespace checklib {

double InputStream::readReal(double min, double max, std::string_view name) {
  if (!(min <= max)) finish(ResultCode::Fail, text("readReal: empty range [", min, ", ", max, "]"));
  const std::string_view word = takeWord("a real number");
  // The checker's form; a value beyond the largest double is no number it
  // takes.
  const tokens::ScannedReal scanned = tokens::scanReal(word, tokens::CheckerReals);
  if (!scanned.valid || scanned.overflow) malformed("a real number", word);
  if (scanned.value < min || scanned.value > max)
    outOfRange("real number", name, word, text(" is out of range [", min, ", ", max, "]"));
  return scanned.value;
}

}  // namespace checklib
