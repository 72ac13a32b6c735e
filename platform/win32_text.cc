#include "platform/win32_text.h"

#include <cstring>

#include "platform/contract.h"
#include "textutil/cp866.h"
#include "textutil/utf8.h"

namespace checklib::platform::win32 {
namespace {

constexpr char32_t Replacement = 0xFFFD;

constexpr bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The character of one table entry: each is a single character of the Basic
// Multilingual Plane.
constexpr char16_t decodeEntry(std::string_view utf8) {
  const auto b0 = static_cast<unsigned char>(utf8[0]);
  if (b0 < 0x80) return b0;
  if (b0 < 0xE0) return static_cast<char16_t>(((b0 & 0x1F) << 6) | (static_cast<unsigned char>(utf8[1]) & 0x3F));
  return static_cast<char16_t>(((b0 & 0x0F) << 12) | ((static_cast<unsigned char>(utf8[1]) & 0x3F) << 6) |
                               (static_cast<unsigned char>(utf8[2]) & 0x3F));
}

constexpr std::array<char16_t, 256> makeCp866Utf16() {
  std::array<char16_t, 256> table{};
  for (std::size_t i = 0; i < table.size(); ++i) table[i] = decodeEntry(cp866Utf8[i]);
  return table;
}

// What the console shows for each byte, as UTF-16.
constexpr std::array<char16_t, 256> cp866Utf16 = makeCp866Utf16();

bool isHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// The byte of code page 866 that shows `unit`, or '?'. Units below 0x80 are
// themselves; the rest is looked up among the upper half of the table.
char cp866Byte(char16_t unit) {
  if (unit < 0x80) return static_cast<char>(unit);
  for (std::size_t byte = 0x80; byte < 0x100; ++byte) {
    if (cp866Utf16[byte] == unit) return static_cast<char>(byte);
  }
  return '?';
}

}  // namespace

std::size_t toUtf8(std::u16string_view in, char* out) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < in.size(); ++i) {
    char32_t c = in[i];
    if (isHighSurrogate(in[i]) && i + 1 < in.size() && isLowSurrogate(in[i + 1])) {
      c = 0x10000 + ((c - 0xD800) << 10) + (in[i + 1] - 0xDC00u);
      ++i;
    }
    if (c < 0x80) {
      out[n++] = static_cast<char>(c);
    } else if (c < 0x800) {
      out[n++] = static_cast<char>(0xC0 | (c >> 6));
      out[n++] = static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {  // a lone surrogate too
      out[n++] = static_cast<char>(0xE0 | (c >> 12));
      out[n++] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out[n++] = static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out[n++] = static_cast<char>(0xF0 | (c >> 18));
      out[n++] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out[n++] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out[n++] = static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return n;
}

std::size_t toUtf16(std::string_view in, char16_t* out) {
  std::size_t n = 0;
  std::size_t i = 0;
  auto at = [&](std::size_t k) { return k < in.size() ? static_cast<unsigned char>(in[k]) : 0u; };
  while (i < in.size()) {
    const unsigned b0 = at(i);
    char32_t c = Replacement;
    std::size_t length = 1;
    if (b0 < 0x80) {
      c = b0;
    } else if (b0 >= 0xC2 && b0 <= 0xDF && isContinuation(static_cast<unsigned char>(at(i + 1)))) {
      c = ((b0 & 0x1F) << 6) | (at(i + 1) & 0x3F);
      length = 2;
    } else if (b0 >= 0xE0 && b0 <= 0xEF && isContinuation(static_cast<unsigned char>(at(i + 1))) &&
               isContinuation(static_cast<unsigned char>(at(i + 2))) && (b0 != 0xE0 || at(i + 1) >= 0xA0)) {
      c = ((b0 & 0x0F) << 12) | ((at(i + 1) & 0x3F) << 6) | (at(i + 2) & 0x3F);
      length = 3;
    } else if (b0 >= 0xF0 && b0 <= 0xF4 && isContinuation(static_cast<unsigned char>(at(i + 1))) &&
               isContinuation(static_cast<unsigned char>(at(i + 2))) &&
               isContinuation(static_cast<unsigned char>(at(i + 3))) && (b0 != 0xF0 || at(i + 1) >= 0x90) &&
               (b0 != 0xF4 || at(i + 1) <= 0x8F)) {
      c = ((b0 & 0x07) << 18) | ((at(i + 1) & 0x3F) << 12) | ((at(i + 2) & 0x3F) << 6) | (at(i + 3) & 0x3F);
      length = 4;
    }
    if (c >= 0x10000) {
      out[n++] = static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
      out[n++] = static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
      out[n++] = static_cast<char16_t>(c);
    }
    i += length;
  }
  return n;
}

std::size_t toCp866(std::u16string_view in, char* out) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < in.size(); ++i) {
    if (isHighSurrogate(in[i]) && i + 1 < in.size() && isLowSurrogate(in[i + 1])) {
      out[n++] = '?';
      ++i;
    } else {
      out[n++] = cp866Byte(in[i]);
    }
  }
  return n;
}

void ConsoleWriter::start(ConsoleSink& sink, bool isConsole, std::uint16_t startAttributes) {
  sink_ = &sink;
  isConsole_ = isConsole;
  startAttributes_ = attributes_ = startAttributes;
  bytesSize_ = textSize_ = 0;
}

void ConsoleWriter::setColor(int color) {
  if (!isConsole_) return;
  // The palette's colours are foregrounds; the background stays the user's.
  // Any other number is the normal colour, which is what the console had.
  std::uint16_t wanted = startAttributes_;
  if (color == 10 || color == 11 || color == 12) {
    wanted = static_cast<std::uint16_t>((startAttributes_ & 0xFFF0u) | static_cast<unsigned>(color));
  }
  if (wanted == attributes_) return;
  flushText();
  sink_->sendAttributes(wanted);
  attributes_ = wanted;
}

void ConsoleWriter::write(std::string_view text) {
  if (utf8_) {
    renderUtf8Console(text, [this](std::string_view piece) { appendUtf8(piece); });
    return;
  }
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (isConsole_) {
      const char16_t unit = cp866Utf16[byte];
      appendText({&unit, 1});
    } else {
      appendBytes(cp866Utf8[byte]);
    }
  }
}

void ConsoleWriter::lineEnd() {
  if (isConsole_) {
    appendText(u"\r\n");
  } else {
    appendBytes("\n");
  }
}

void ConsoleWriter::tone() {
  if (isConsole_) appendText(u"\a");
}

void ConsoleWriter::flush() {
  if (sink_ == nullptr) return;
  if (bytesSize_ > 0) sink_->sendBytes({bytes_.data(), bytesSize_});
  bytesSize_ = 0;
  flushText();
  if (isConsole_ && attributes_ != startAttributes_) {
    sink_->sendAttributes(startAttributes_);
    attributes_ = startAttributes_;
  }
}

void ConsoleWriter::appendBytes(std::string_view bytes) {
  if (bytes.size() > bytes_.size() - bytesSize_) {
    if (sink_ != nullptr) sink_->sendBytes({bytes_.data(), bytesSize_});
    bytesSize_ = 0;
  }
  // Pieces are short (a glyph, a line end): one flush makes room.
  CHECKLIB_ASSERT(bytes.size() <= bytes_.size() - bytesSize_);
  std::memcpy(bytes_.data() + bytesSize_, bytes.data(), bytes.size());
  bytesSize_ += bytes.size();
}

void ConsoleWriter::appendUtf8(std::string_view piece) {
  if (!isConsole_) {
    appendBytes(piece);
    return;
  }
  // A piece is one character: at most two units.
  std::array<char16_t, 8> units;
  const std::size_t n = toUtf16(piece, units.data());
  appendText({units.data(), n});
}

void ConsoleWriter::appendText(std::u16string_view text) {
  if (text.size() > text_.size() - textSize_) flushText();
  CHECKLIB_ASSERT(text.size() <= text_.size() - textSize_);
  for (char16_t unit : text) text_[textSize_++] = unit;
}

void ConsoleWriter::flushText() {
  if (textSize_ > 0 && sink_ != nullptr) sink_->sendText({text_.data(), textSize_});
  textSize_ = 0;
}

}  // namespace checklib::platform::win32
