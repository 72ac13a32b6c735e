// The texts judges are given: the classic result file, and the texts of the
// judges that read UTF-8 (the kattis and cms protocols). Each is built in
// memory and written at once.
#ifndef TEXTUTIL_JUDGE_TEXTS_H_
#define TEXTUTIL_JUDGE_TEXTS_H_

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <string_view>

#include "textutil/textutil.h"  // Text255, TextEncoding

namespace checklib {

// Bytes built in memory, up to `Capacity`; what does not fit is dropped,
// which the texts of 255 bytes that go in never come near.
template <std::size_t Capacity>
class BuiltText {
 public:
  void append(std::string_view bytes) {
    const std::size_t n = std::min(bytes.size(), Capacity - size_);
    if (n != 0) std::memcpy(bytes_.data() + size_, bytes.data(), n);
    size_ += n;
  }
  std::string_view view() const { return {bytes_.data(), size_}; }

 private:
  std::size_t size_ = 0;
  std::array<char, Capacity> bytes_{};
};

// The bytes of a classic result file.
class ResultText : public BuiltText<2048> {
 public:
  // In decimal, without leading zeros; `number` is not negative.
  void appendNumber(int number);
  void appendLineEnd() { append("\r\n"); }
};

// The comment as XML text. With Utf8, each valid non-ASCII character that
// XML allows is written as a character reference (&#x43E;) and every other
// byte at or above 0x80 as "?"; with Cp866 each such byte is "?".
void writeEscaped(ResultText& file, const Text255& text, TextEncoding encoding = TextEncoding::Cp866);
// The text as it is, but CR and LF written as "." (the plain form's comment).
void writeOnOneLine(ResultText& file, const Text255& text);

}  // namespace checklib

namespace checklib::protocol {

// Bytes for a judge that reads UTF-8.
class Utf8Text : public BuiltText<4096> {
 public:
  // `text`, taken in `encoding`, as the POSIX console shows it: valid UTF-8
  // on one line, every control byte shown as its code page 866 glyph.
  void appendShown(std::string_view text, TextEncoding encoding);
  // The score in the shortest form that reads back exactly, with ".0" after
  // a whole number ("1.0", "0.5", "1e-09").
  void appendScore(double score);
  // Replaces each character of U+007F to U+00BF with U+FFFD; the text is
  // valid UTF-8 without C0 controls, as appendShown() leaves it.
  void replaceCharacters0x7FTo0xBF();
  // CMS shows a stock text of its own in place of a message that begins
  // "translate:", white space before it aside; here the colon of such a
  // beginning becomes U+FF1A, a fullwidth colon, so that CMS shows the text
  // itself. The text is valid UTF-8, as appendShown() leaves it.
  void disarmTranslatePrefix();
};

}  // namespace checklib::protocol

#endif  // TEXTUTIL_JUDGE_TEXTS_H_
