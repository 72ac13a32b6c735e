// Texts for the judges that read UTF-8 (the kattis and cms protocols).
#include "textutil/judge_texts.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "textutil/cp866.h"
#include "textutil/utf8.h"

namespace checklib::protocol {

void Utf8Text::append(std::string_view bytes) {
  const std::size_t n = std::min(bytes.size(), Capacity - size_);
  std::memcpy(bytes_.data() + size_, bytes.data(), n);
  size_ += n;
}

void Utf8Text::appendShown(std::string_view text, TextEncoding encoding) {
  if (encoding == TextEncoding::Utf8) {
    platform::renderUtf8Console(text, [this](std::string_view piece) { append(piece); });
    return;
  }
  // Printable ASCII stands for itself in the table too.
  for (const char c : text) append(platform::cp866Utf8[static_cast<unsigned char>(c)]);
}

void Utf8Text::appendScore(double score) {
  char digits[64];
  const std::to_chars_result written = std::to_chars(digits, digits + sizeof digits, score);
  const std::string_view form(digits, static_cast<std::size_t>(written.ptr - digits));
  append(form);
  if (form.find_first_of(".e") == std::string_view::npos) append(".0");
}

void Utf8Text::replaceCharacters0x7FTo0xBF() {
  // In UTF-8 they are 0x7F alone, or 0xC2 followed by 0x80 to 0xBF.
  Utf8Text kept;
  for (std::size_t i = 0; i < size_; ++i) {
    const auto byte = static_cast<unsigned char>(bytes_[i]);
    if (byte == 0x7F) {
      kept.append(platform::ReplacementCharacter);
    } else if (byte == 0xC2 && i + 1 < size_) {
      kept.append(platform::ReplacementCharacter);
      ++i;
    } else {
      kept.append({&bytes_[i], 1});
    }
  }
  *this = kept;
}

}  // namespace checklib::protocol
