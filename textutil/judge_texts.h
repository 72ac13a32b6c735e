// The texts the judges that read UTF-8 (the kattis and cms protocols) are
// given: built in memory, written at once.
#ifndef TEXTUTIL_JUDGE_TEXTS_H_
#define TEXTUTIL_JUDGE_TEXTS_H_

#include <array>
#include <cstddef>
#include <string_view>

#include "textutil/textutil.h"  // TextEncoding

namespace checklib::protocol {

// Bytes for a judge that reads UTF-8: built in memory, written at once.
class Utf8Text {
 public:
  static constexpr std::size_t Capacity = 4096;
  void append(std::string_view bytes);
  // `text`, taken in `encoding`, as the POSIX console shows it: valid UTF-8
  // on one line, every control byte shown as its code page 866 glyph.
  void appendShown(std::string_view text, TextEncoding encoding);
  // The score in the shortest form that reads back exactly, with ".0" after
  // a whole number ("1.0", "0.5", "1e-09").
  void appendScore(double score);
  std::string_view view() const { return {bytes_.data(), size_}; }
  // Replaces each character of U+007F to U+00BF with U+FFFD; the text is
  // valid UTF-8 without C0 controls, as appendShown() leaves it.
  void replaceCharacters0x7FTo0xBF();
  // CMS shows a stock text of its own in place of a message that begins
  // "translate:", white space before it aside; here the colon of such a
  // beginning becomes U+FF1A, a fullwidth colon, so that CMS shows the text
  // itself. The text is valid UTF-8, as appendShown() leaves it.
  void disarmTranslatePrefix();

 private:
  std::size_t size_ = 0;
  std::array<char, Capacity> bytes_{};
};

}  // namespace checklib::protocol

#endif  // TEXTUTIL_JUDGE_TEXTS_H_
