// Reals read from a stream, apart from words and integers: the conversion
// brings in much of the C++ runtime, which a checker that reads no reals
// should neither link nor set up.
#include "checklib/checklib.h"
#include "checklib/reading/input_stream_internal.h"
#include "checklib/reading/real_scan.h"
#include "checklib/reading/tokens.h"

namespace checklib {

double InputStream::readReal(double min, double max, std::string_view name) {
  if (!(min <= max)) finish(ResultCode::Fail, text("readReal: empty range [", min, ", ", max, "]"));
  // Most reals lie whole in the buffer with a blank after them: one scan
  // finds the form, the value and the word's end, and the word is taken
  // where it lies. Anything else, the end of data, a word that is no real
  // or one that the buffer cuts, is read as a word and scanned again, which
  // reports what is wrong.
  std::string_view word;
  tokens::ScannedReal scanned{};
  if (!seekEnd()) {
    // From the look-ahead, which seekEnd loaded, to the buffer's sentinel;
    // the padding after it holds what the scan loads past that.
    static_assert(reading::ByteSource::ReadAhead >= 1 + tokens::RealPrefixRoom);
    const std::uint8_t* const start = file_.buffered() - 1;
    const std::size_t size = file_.bufferedSize() + 1;
    const tokens::RealPrefix prefix = tokens::scanCheckerRealPrefix(start);
    if (prefix.whole && prefix.length < size && isBlankByte(start[prefix.length])) [[likely]] {
      word = {reinterpret_cast<const char*>(start), prefix.length};
      scanned = prefix.real;
      // Consumed up to the blank after it, buffered, which becomes the
      // look-ahead.
      file_.consume(prefix.length - 1);
      current_ = file_.takeByte();
      markWordEnd();
    }
  }
  if (word.empty()) {
    word = takeWord("a real number");
    // The checker's form; a value beyond the largest double is no number it
    // takes.
    scanned = tokens::scanReal(word, tokens::CheckerReals);
  }
  if (!scanned.valid || scanned.overflow) malformed("a real number", word);
  if (scanned.value < min || scanned.value > max)
    outOfRange("real number", name, word, text(" is out of range [", min, ", ", max, "]"));
  return scanned.value;
}

}  // namespace checklib
