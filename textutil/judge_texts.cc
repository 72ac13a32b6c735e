// The texts of the judges that read UTF-8 (the kattis and cms protocols).
#include "textutil/judge_texts.h"

#include <charconv>

#include "textutil/cp866.h"
#include "textutil/utf8.h"

namespace checklib::protocol {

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
  const std::string_view text = view();
  Utf8Text kept;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte == 0x7F) {
      kept.append(platform::ReplacementCharacter);
    } else if (byte == 0xC2 && i + 1 < text.size()) {
      kept.append(platform::ReplacementCharacter);
      ++i;
    } else {
      kept.append(text.substr(i, 1));
    }
  }
  *this = kept;
}

namespace {

// The white space that Python's str.strip() removes, as CMS strips a message
// before it looks for "translate:".
constexpr bool strippedByCms(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || (c >= 0x1C && c <= 0x20) || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000;
}

}  // namespace

void Utf8Text::disarmTranslatePrefix() {
  constexpr std::string_view Prefix = "translate:";
  constexpr std::string_view FullwidthColon = "\xEF\xBC\x9A";
  const std::string_view text = view();
  std::size_t at = 0;
  while (at < text.size()) {
    char32_t codePoint = 0;
    const std::size_t length = platform::utf8Sequence(text, at, codePoint);
    if (length == 0 || !strippedByCms(codePoint)) break;
    at += length;
  }
  if (!text.substr(at).starts_with(Prefix)) return;
  const std::size_t colon = at + Prefix.size() - 1;
  Utf8Text disarmed;
  disarmed.append(text.substr(0, colon));
  disarmed.append(FullwidthColon);
  disarmed.append(text.substr(colon + 1));
  *this = disarmed;
}

}  // namespace checklib::protocol
