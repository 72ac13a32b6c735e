// UTF-8 as the console and the XML result form take it: which bytes make a
// valid sequence, and how console text is shown when it is UTF-8.
#ifndef PLATFORM_UTF8_H_
#define PLATFORM_UTF8_H_

#include <cstddef>
#include <string_view>

#include "textutil/cp866.h"

namespace checklib::platform {

// The length of the valid UTF-8 sequence at text[at], with its code point;
// 0 where none starts: a stray continuation byte, an overlong form, a
// surrogate, a value beyond U+10FFFF, a sequence cut short.
constexpr std::size_t utf8Sequence(std::string_view text, std::size_t at, char32_t& codePoint) {
  const auto lead = static_cast<unsigned char>(text[at]);
  std::size_t length = 1;
  char32_t least = 0;
  if (lead < 0x80) {
    codePoint = lead;
    return 1;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, least = 0x80, codePoint = lead & 0x1Fu;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, least = 0x800, codePoint = lead & 0x0Fu;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, least = 0x10000, codePoint = lead & 0x07u;
  } else {
    return 0;
  }
  if (text.size() - at < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[at + i]);
    if ((next & 0xC0) != 0x80) return 0;
    codePoint = (codePoint << 6) | (next & 0x3Fu);
  }
  if (codePoint < least || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) return 0;
  return length;
}

inline constexpr std::string_view ReplacementCharacter = "\xEF\xBF\xBD";

// Console text taken as UTF-8: printable ASCII and valid sequences as they
// are; C0 controls and 0x7F as the glyphs code page 866 shows for them, so
// that no byte is ever obeyed; C1 controls, the line and paragraph
// separators U+2028 and U+2029, and every byte of no valid sequence as
// U+FFFD. `append` takes the UTF-8 to show, piece by piece.
template <typename Append>
void renderUtf8Console(std::string_view text, Append append) {
  for (std::size_t at = 0; at < text.size();) {
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) {
      append(lead >= 0x20 && lead < 0x7F ? text.substr(at, 1) : cp866Utf8[lead]);
      ++at;
      continue;
    }
    char32_t codePoint = 0;
    const std::size_t length = utf8Sequence(text, at, codePoint);
    // Viewers end a line at NEL (a C1 control), U+2028 and U+2029 as at a LF.
    if (length == 0 || codePoint <= 0x9F || codePoint == 0x2028 || codePoint == 0x2029) {
      append(ReplacementCharacter);
      at += length == 0 ? 1 : length;  // one for a character, one for each stray byte
      continue;
    }
    append(text.substr(at, length));
    at += length;
  }
}

}  // namespace checklib::platform

#endif  // PLATFORM_UTF8_H_
