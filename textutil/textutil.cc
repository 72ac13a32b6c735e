/*
 * Trims and upper-cases texts and compares words regardless of case. The Text255 parameters taken
 * by value are changed in place and returned, so the caller's text stays as it was. Under UTF-8
 * only a to z change, which keeps multi-byte sequences whole.
 */
#include "textutil/textutil.h"

namespace checklib {

Text255 trimSpaces(Text255 text) {
  std::size_t first = 0;
  while (first < text.size() && text[first] == ' ') ++first;
  std::size_t last = text.size();
  while (last > first && text[last - 1] == ' ') --last;
  // With spaces only, both scans meet at size(): three spaces give prefix 3, suffix 0, and nothing
  // is kept.
  text.removePrefixSuffix(first, text.size() - last);
  return text;
}

namespace {

constexpr std::uint8_t upper866(std::uint8_t b) {
  if (b >= 0x61 && b <= 0x7A) return static_cast<std::uint8_t>(b - 0x20);  // a-z
  if (b >= 0xA0 && b <= 0xAF) return static_cast<std::uint8_t>(b - 0x20);  // а-п
  // This run lies 0x50 above its capitals, not 0x20: 0xE0 becomes 0x90.
  if (b >= 0xE0 && b <= 0xEF) return static_cast<std::uint8_t>(b - 0x50);  // р-я
  return b;
}

}  // namespace

std::uint8_t upperByte866(std::uint8_t byte) { return upper866(byte); }

Text255 upperCase866(Text255 text) {
  for (std::size_t i = 0; i < text.size(); ++i) text.setByte(i, upper866(text[i]));
  return text;
}

Text255 upperAscii(Text255 text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] >= 'a' && text[i] <= 'z') text.setByte(i, static_cast<std::uint8_t>(text[i] - 0x20));
  }
  return text;
}

Text255 upperCase(const Text255& text, TextEncoding encoding) {
  return encoding == TextEncoding::Utf8 ? upperAscii(text) : upperCase866(text);
}

namespace {

// Must fold as upperCase does, or the two would disagree on which words match.
std::uint8_t foldedLetter(std::uint8_t byte, TextEncoding encoding) {
  if (byte >= 'a' && byte <= 'z') return static_cast<std::uint8_t>(byte - 0x20);
  return encoding == TextEncoding::Utf8 ? byte : upper866(byte);
}

}  // namespace

// Folds byte by byte on the views, as Text255 copies would cut long words at 255 bytes.
bool sameLetters(std::string_view a, std::string_view b, TextEncoding encoding) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (foldedLetter(static_cast<std::uint8_t>(a[i]), encoding) !=
        foldedLetter(static_cast<std::uint8_t>(b[i]), encoding)) {
      return false;
    }
  }
  return true;
}

}  // namespace checklib
