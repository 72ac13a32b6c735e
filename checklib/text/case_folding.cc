// Letters of either case taken as equal, as the run's text encoding folds
// them: code page 866 folds Cyrillic too, UTF-8 the letters a to z only.
#include "checklib/checklib.h"
#include "checklib/verdict/run_settings_internal.h"

namespace checklib {

namespace {

std::uint8_t foldedLetter(std::uint8_t byte) {
  if (byte >= 'a' && byte <= 'z') return static_cast<std::uint8_t>(byte - 0x20);
  if (runSettings.textEncoding == TextEncoding::Utf8) return byte;
  return upperByte866(byte);
}

}  // namespace

Text255 upperAscii(Text255 text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] >= 'a' && text[i] <= 'z') text.setByte(i, static_cast<std::uint8_t>(text[i] - 0x20));
  }
  return text;
}

Text255 upperCase(const Text255& text) {
  return runSettings.textEncoding == TextEncoding::Utf8 ? upperAscii(text) : upperCase866(text);
}

bool sameWord(std::string_view a, std::string_view b, Letters letters) {
  if (a.size() != b.size()) return false;
  if (letters == Letters::Exact) return a == b;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (foldedLetter(static_cast<std::uint8_t>(a[i])) != foldedLetter(static_cast<std::uint8_t>(b[i])))
      return false;
  }
  return true;
}

}  // namespace checklib
