// Text255 and the pure text functions used to normalise answer lines.
//
// Text255 is the system's text: a counted string of 0 to 255 bytes in code
// page 866. Every line, name, title and comment is one, copied by value.
// Joining keeps the first 255 bytes and drops the rest, so no join can fail.
#ifndef TEXTUTIL_TEXTUTIL_H_
#define TEXTUTIL_TEXTUTIL_H_

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <type_traits>

namespace checklib {

// How the checker's own texts and the files' bytes are taken: code page 866
// (every byte a character), or UTF-8: on the console valid UTF-8 is shown as
// it is, C0 controls and 0x7F as the same glyphs as in code page 866, C1
// controls, U+2028, U+2029 and invalid bytes as U+FFFD; the XML result form
// writes each non-ASCII character as a character reference and each invalid
// byte as "?"; upperCase() touches the letters a to z only.
enum class TextEncoding : int { Cp866 = 0, Utf8 = 1 };

class Text255 {
 public:
  static constexpr std::size_t MaxLength = 255;

  constexpr Text255() = default;
  // An empty text whose unused bytes are set too, as an object that is
  // initialised before the program runs must be.
  struct Cleared {};
  constexpr explicit Text255(Cleared) : bytes_{} {}
  // Keeps the first 255 bytes of `text`.
  constexpr Text255(std::string_view text) { append(text); }  // NOLINT: implicit by design
  constexpr Text255(const char* text) : Text255(std::string_view(text)) {}  // NOLINT

  constexpr std::size_t size() const { return size_; }
  constexpr bool empty() const { return size_ == 0; }
  constexpr bool full() const { return size_ == MaxLength; }
  constexpr std::uint8_t operator[](std::size_t i) const { return bytes_[i]; }
  std::string_view view() const {
    return {reinterpret_cast<const char*>(bytes_.data()), size_};
  }

  // Appends what still fits; the rest is dropped.
  constexpr Text255& append(std::string_view text) {
    const std::size_t n = std::min(text.size(), MaxLength - size_);
    if (std::is_constant_evaluated()) {
      std::copy_n(text.data(), n, bytes_.data() + size_);
    } else if (n != 0) {
      std::memcpy(bytes_.data() + size_, text.data(), n);
    }
    size_ = static_cast<std::uint8_t>(size_ + n);
    return *this;
  }
  constexpr Text255& append(const Text255& text) {
    const std::size_t n = std::min<std::size_t>(text.size_, MaxLength - size_);
    std::copy_n(text.bytes_.data(), n, bytes_.data() + size_);
    size_ = static_cast<std::uint8_t>(size_ + n);
    return *this;
  }
  // Replaces the text in place, keeping the first 255 bytes of `text`.
  constexpr Text255& assign(std::string_view text) {
    size_ = 0;
    return append(text);
  }
  // Appends one byte if the text is not full; a full text stays as it is,
  // as with append().
  constexpr void push(std::uint8_t byte) {
    if (size_ < MaxLength) bytes_[size_++] = byte;
  }
  constexpr void setByte(std::size_t i, std::uint8_t byte) { bytes_[i] = byte; }
  constexpr void removePrefixSuffix(std::size_t prefix, std::size_t suffix);

  friend bool operator==(const Text255& a, const Text255& b) { return a.view() == b.view(); }

 private:
  std::uint8_t size_ = 0;
  // Only the first size_ bytes are ever read; leaving the rest unset spares
  // a 255-byte clear for every text made.
  std::array<std::uint8_t, MaxLength> bytes_;
};

constexpr void Text255::removePrefixSuffix(std::size_t prefix, std::size_t suffix) {
  std::size_t kept = size_ - prefix - suffix;
  for (std::size_t i = 0; i < kept; ++i) bytes_[i] = bytes_[prefix + i];
  size_ = static_cast<std::uint8_t>(kept);
}

// Joining: the first 255 bytes are kept.
inline Text255 operator+(Text255 a, const Text255& b) { return a.append(b); }

// The text without its leading and trailing spaces (0x20 only; tabs stay).
Text255 trimSpaces(Text255 text);
// Latin a-z and code page 866 Cyrillic а-я upper-cased; every other byte,
// ё (0xF1) included, unchanged.
Text255 upperCase866(Text255 text);
// The same for one byte.
std::uint8_t upperByte866(std::uint8_t byte);
// Letters a to z upper-cased; every other byte unchanged.
Text255 upperAscii(Text255 text);
// Upper-cased as `encoding` folds letters: code page 866 as upperCase866
// does (Cyrillic too), UTF-8 the letters a to z only.
Text255 upperCase(const Text255& text, TextEncoding encoding);
// Whether two words of any length are equal, letters of either case taken
// as equal as upperCase folds them in `encoding`.
bool sameLetters(std::string_view a, std::string_view b, TextEncoding encoding);

}  // namespace checklib

#endif  // TEXTUTIL_TEXTUTIL_H_
