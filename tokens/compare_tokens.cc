#include "tokens/compare_tokens.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tokens {

namespace {

using checklib::ResultCode, checklib::text, checklib::finish, checklib::Text255;

// C's isspace in the "C" locale: bits 9 to 13 and 32 of one word.
constexpr std::uint64_t SpaceBits = (std::uint64_t{1} << 32) | (std::uint64_t{0x1F} << 9);
inline bool isSpace(std::uint8_t b) { return b <= 32 && ((SpaceBits >> b) & 1) != 0; }

// A longer token is the output's fault (a presentation error), or the
// jury's (a Fail), not a reason to hold memory without bound.
constexpr std::size_t MaxTokenLength = checklib::InputStream::MaxWordLength;

constexpr std::uint64_t eachByte(std::uint8_t b) { return b * (~std::uint64_t{0} / 0xFF); }

// Where the token that goes on at `from` in `bytes` ends: the first white
// space byte there, or bytes.size(). A token is mostly bytes above 0x20, so
// on a little-endian machine eight are looked at a time for one at or below
// it (Mycroft's test for a byte below a value: the lowest flagged byte is
// exact), which is then tested. The words read may go past the window's
// end: the stream's buffer has ByteSource::ReadAhead readable bytes after its
// data, and what lies there is never taken.
std::size_t tokenEnd(std::span<const std::uint8_t> bytes, std::size_t from) {
  static_assert(sizeof(std::uint64_t) <= checklib::reading::ByteSource::ReadAhead);
  const std::uint8_t* const data = bytes.data();
  std::size_t at = from;
  if constexpr (std::endian::native == std::endian::little) {
    while (at < bytes.size()) {
      std::uint64_t word = 0;
      std::memcpy(&word, data + at, sizeof word);
      const std::uint64_t low = (word - eachByte(0x21)) & ~word & eachByte(0x80);
      if (low == 0) {
        at += sizeof word;
        continue;
      }
      at += static_cast<std::size_t>(std::countr_zero(low)) / 8;
      if (at >= bytes.size() || isSpace(data[at])) break;
      ++at;
    }
    return at < bytes.size() ? at : bytes.size();
  }
  while (at < bytes.size() && !isSpace(data[at])) ++at;
  return at;
}

std::string_view chars(std::span<const std::uint8_t> bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// The tokens of a stream, each with the white space before it. Read from the
// stream's window, in place where a token ends inside it, else copied.
class TokenReader {
 public:
  TokenReader(checklib::InputStream& stream, bool keepSpace) : stream_(stream), keepSpace_(keepSpace) {}

  // Reads the white space up to the next token and the token. False at the
  // end of data, the white space before it read. Both views are valid until
  // the next call; the white space is kept only if asked for.
  bool next() {
    spaceCopy_.clear();
    tokenCopy_.clear();
    std::span<const std::uint8_t> window = stream_.window();
    std::size_t start = 0;
    for (;;) {
      if (window.empty()) {
        space_ = spaceCopy_;
        token_ = {};
        return false;
      }
      while (start < window.size() && isSpace(window[start])) ++start;
      if (start < window.size()) break;
      if (keepSpace_) spaceCopy_.append(chars(window));
      stream_.skipBytes(window.size());
      window = stream_.window();
      start = 0;
    }
    const std::size_t end = tokenEnd(window, start);
    if (keepSpace_) {
      if (spaceCopy_.empty()) {
        space_ = chars(window.first(start));
      } else {
        spaceCopy_.append(chars(window.first(start)));
        space_ = spaceCopy_;
      }
    }
    if (end < window.size()) {
      // The byte after the token stays unconsumed: the buffer is not
      // refilled, and both views stay valid.
      token_ = chars(window.subspan(start, end - start));
      stream_.skipBytes(end);
      return true;
    }
    // The white space in the window goes with the refill: copied first.
    if (keepSpace_ && spaceCopy_.empty()) {
      spaceCopy_.assign(space_);
      space_ = spaceCopy_;
    }
    tokenCopy_.assign(chars(window.subspan(start)));
    stream_.skipBytes(window.size());
    readLongToken();
    return true;
  }

  std::string_view space() const { return space_; }
  std::string_view token() const { return token_; }
  checklib::InputStream& stream() const { return stream_; }

 private:
  // The rest of a token that went on past the bytes in memory, its start
  // in tokenCopy_.
  void readLongToken() {
    for (;;) {
      const std::span<const std::uint8_t> window = stream_.window();
      if (window.empty()) break;
      const std::size_t end = tokenEnd(window, 0);
      if (tokenCopy_.size() + end > MaxTokenLength) {
        stream_.streamFail(ResultCode::PresentationError,
                           text("line ", stream_.line(), ": token longer than ", MaxTokenLength, " bytes"));
      }
      tokenCopy_.append(chars(window.first(end)));
      if (end < window.size()) {
        stream_.skipBytes(end);
        break;
      }
      stream_.skipBytes(window.size());
    }
    token_ = tokenCopy_;
  }

  checklib::InputStream& stream_;
  const bool keepSpace_;
  std::string_view space_;
  std::string_view token_;
  std::string spaceCopy_;
  std::string tokenCopy_;
};

bool sameToken(std::string_view expected, std::string_view found, bool caseSensitive) {
  if (expected.size() != found.size()) return false;
  if (std::memcmp(expected.data(), found.data(), expected.size()) == 0) return true;
  if (caseSensitive) return false;
  // strcasecmp in the "C" locale: the letters a to z only.
  for (std::size_t i = 0; i < expected.size(); ++i) {
    auto fold = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
    if (fold(expected[i]) != fold(found[i])) return false;
  }
  return true;
}

// A token or white space between double quotes, cut to 100 bytes so that
// two fit in a comment; control bytes, the quote and the backslash as \xHH.
Text255 quoted(std::string_view bytes) {
  constexpr std::size_t Shown = 100;
  Text255 q("\"");
  constexpr char Hex[] = "0123456789ABCDEF";
  for (std::size_t i = 0; i < bytes.size() && i < Shown; ++i) {
    const auto b = static_cast<std::uint8_t>(bytes[i]);
    if (b < 0x20 || b == 0x7F || b == '"' || b == '\\') {
      const char escape[] = {'\\', 'x', Hex[b >> 4], Hex[b & 15]};
      q.append(std::string_view(escape, sizeof escape));
    } else {
      q.append(bytes.substr(i, 1));
    }
  }
  if (bytes.size() > Shown) q.append(std::string_view("..."));
  return q.append(std::string_view("\""));
}

// "line L, token N: " of the output, L being the line of the token just
// read (tokens hold no line end, so the stream is still on it).
Text255 where(const TokenReader& out, std::uint64_t number) {
  return text("line ", out.stream().line(), ", token ", number, ": ");
}

}  // namespace

void compareTokens(const checklib::PackageFlags& flags) {
  const bool spacing = flags.spaceChangeSensitive;
  TokenReader answer(checklib::answerFile, spacing);
  TokenReader output(checklib::outputFile, spacing);
  for (std::uint64_t number = 1;; ++number) {
    const bool expected = answer.next();
    const bool found = output.next();
    if (spacing && answer.space() != output.space()) {
      finish(ResultCode::PresentationError, where(output, number) + "white space " + quoted(output.space()) +
                                                " instead of " + quoted(answer.space()));
    }
    if (!expected) {
      if (found) {
        finish(ResultCode::PresentationError,
               where(output, number) + quoted(output.token()) + " after the answer's last token");
      }
      finish(ResultCode::Ok, text(number - 1, " tokens"));
    }
    if (!found) {
      finish(ResultCode::PresentationError, where(output, number) + "end of file instead of " + quoted(answer.token()));
    }
    // The same bytes agree under every flag: as words, and as real numbers,
    // whose difference is then 0, within any tolerance that is given.
    if (answer.token() == output.token()) continue;
    if (flags.comparesReals()) {
      if (const std::optional<double> value = checklib::packageReal(answer.token())) {
        const std::optional<double> given = checklib::packageReal(output.token());
        if (!given) {
          finish(ResultCode::WrongAnswer,
                 where(output, number) + quoted(output.token()) + " instead of the real number " + quoted(answer.token()));
        }
        if (!checklib::realsAgree(*value, *given, flags.absoluteTolerance, flags.relativeTolerance)) {
          finish(ResultCode::WrongAnswer, where(output, number) + quoted(output.token()) + " instead of " +
                                              quoted(answer.token()) + text(", difference ", *given - *value));
        }
        continue;
      }
    }
    if (!sameToken(answer.token(), output.token(), flags.caseSensitive)) {
      finish(ResultCode::WrongAnswer,
             where(output, number) + quoted(output.token()) + " instead of " + quoted(answer.token()));
    }
  }
}

}  // namespace tokens
