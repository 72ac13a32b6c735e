// The classic result file's text. Apart from the UTF-8 texts, so that a
// classic checker links none of them.
#include "textutil/hex_digits.h"
#include "textutil/judge_texts.h"
#include "textutil/utf8.h"

namespace checklib {

void ResultText::appendNumber(int number) {
  char digits[12];
  std::size_t n = 0;
  unsigned value = static_cast<unsigned>(number);
  do {
    digits[n++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  while (n > 0) append({&digits[--n], 1});
}

namespace {

// A character reference for a valid UTF-8 character at text[i] that XML
// allows; false for any other byte.
bool writeReference(ResultText& file, const Text255& text, std::size_t& i) {
  char32_t codePoint = 0;
  const std::size_t length = platform::utf8Sequence(text.view(), i, codePoint);
  if (length == 0 || codePoint == 0xFFFE || codePoint == 0xFFFF) return false;
  char digits[8];
  std::size_t n = 0;
  do {
    digits[n++] = HexDigits[codePoint & 0xF];
    codePoint >>= 4;
  } while (codePoint != 0);
  file.append("&#x");
  while (n > 0) file.append({&digits[--n], 1});
  file.append(";");
  i += length - 1;
  return true;
}

}  // namespace

void writeEscaped(ResultText& file, const Text255& text, TextEncoding encoding) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const std::uint8_t c = text[i];
    if (c >= 0x80 && encoding == TextEncoding::Utf8 && writeReference(file, text, i)) continue;
    if (c == '&') {
      file.append("&amp;");
    } else if (c == '<') {
      file.append("&lt;");
    } else if (c >= 0x80) {
      file.append("?");
    } else if (c < 0x20) {
      file.append(".");
    } else if (c == '>' && i >= 2 && text[i - 1] == ']' && text[i - 2] == ']') {
      // "]]>" may not stand in XML text, and a contestant's line can bring
      // it; every other ">" is written as itself.
      file.append("&gt;");
    } else {
      const char plain = static_cast<char>(c);
      file.append({&plain, 1});
    }
  }
}

void writeOnOneLine(ResultText& file, const Text255& text) {
  // A comment may quote a contestant's token or a file name; a line end in
  // it would add lines of its own to the file a judge parses.
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = static_cast<char>(text[i]);
    file.append(c == '\r' || c == '\n' ? std::string_view(".") : std::string_view(&c, 1));
  }
}

}  // namespace checklib
