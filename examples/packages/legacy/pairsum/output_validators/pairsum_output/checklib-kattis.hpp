// checklib-kattis.hpp: the whole of checklib in one header, made by
// scripts/single_header.py from the library's sources; do not edit it,
// change the sources and build again.
//
// Include it in the one file of a checker, validator, interactor or
// generator and compile that file alone, with no flags beyond C++20:
//   #include "checklib-kattis.hpp"
// It holds the library's definitions, so one file of a program includes it.
#ifndef CHECKLIB_KATTIS_HPP_
#define CHECKLIB_KATTIS_HPP_

// ---- checklib/checklib.h
// The verdict library: everything a checker needs besides the problem's own
// rule, and the one header a checker includes. A checker calls
// startUp(argc, argv), reads the three streams and ends with finish(), which
// reports the verdict as the judge it is built for takes it (the archive it
// links: checklib, the classic protocol, on the console, in the result file
// and through the exit code; checklib_kattis; checklib_cms).
//
// Failures are never returned: whatever meets one calls finish() (or a
// stream's streamFail()), which ends the process.
#ifndef CHECKLIB_CHECKLIB_H_
#define CHECKLIB_CHECKLIB_H_

#include <algorithm>         // std::min, std::clamp in text()
#include <array>             // CharSet's words
#include <charconv>          // std::to_chars in text()
#include <cmath>             // std::fabs, std::fmax, std::isfinite in realsAgree()
#include <cstddef>           // std::size_t
#include <cstdint>           // the fixed-width integers of bytes, lines and values
#include <exception>         // the terminate handler of a checker built with exceptions
#include <initializer_list>  // CharSet{...}
#include <limits>            // the epsilon in realsAgree()
#include <optional>          // packageReal()
#include <span>              // window()
#include <string_view>       // names, words and messages
#include <type_traits>       // what text() takes
#include <vector>            // readInts()

// ---- checklib/reading/byte_source.h
// The one source of bytes under the checker's streams and the validator: a
// buffered reader of one file, standard input or pipe over the platform, with
// the rule that the data ends at the physical end or just before the first
// 0x1A byte (or, where the judge reads files to their physical end, only
// there). Bytes are delivered unchanged; nothing is translated.
//
// Each refill is one read of the platform: what a short read gives (the bytes
// a pipe holds so far) is delivered at once, and the buffer is never filled
// by reading again, so a reader that asks for no more bytes never waits for
// them.
#ifndef CHECKLIB_READING_BYTE_SOURCE_H_
#define CHECKLIB_READING_BYTE_SOURCE_H_

#include <array>        // the buffer
#include <cstddef>      // std::size_t
#include <cstdint>      // std::uint8_t, std::intptr_t: a descriptor or a system handle
#include <span>         // a chunk's room
#include <string_view>  // names

namespace checklib::platform {
// Why a file could not be opened (platform/platform.h); only named here, so
// that the byte source's users need not see the platform.
enum class OpenStatus : int;
enum class IoStatus : int;
}  // namespace checklib::platform

namespace checklib::reading {

// Where a file's data ends: at its first 0x1A byte or its physical end,
// whichever comes first, or only at its physical end, 0x1A being data.
enum class DataEnd : int { AtMarker = 0, AtPhysicalEnd = 1 };

// What takes a pipe's chunks in the platform's place, for a reader that has
// work of its own to do while a read waits (an interactor sends what it has
// queued). It reads as the platform's readChunk does.
class ChunkReader {
 public:
  virtual platform::IoStatus readChunk(std::intptr_t handle, std::span<std::uint8_t> into, std::size_t& got) = 0;

 protected:
  ~ChunkReader() = default;
};

class ByteSource {
 public:
  static constexpr std::size_t BufferSize = 1 << 16;
  // The padding around the data, which scans may read as if it were there,
  // data or not, and which is never data. ReadBehind bytes before the
  // buffer's first byte, so that a scan can load a whole vector that ends
  // inside the data; they stay zero. ReadAhead bytes after its last one, so
  // that from any unconsumed byte a scan can load the ReadAhead bytes that
  // follow buffered() without testing where the buffer ends, and then look
  // only at what is data. Every scan that reads past the data asserts at
  // compile time that these cover it.
  static constexpr std::size_t ReadBehind = 16;
  static constexpr std::size_t ReadAhead = 32;
  // The byte just after the data, at buffered()[bufferedSize()], whatever
  // the data: neither a digit nor a blank nor a printable byte, so that a
  // scan of digits, of a word or for a separator stops there without a test
  // of where the data ends. Past it lie bytes left from earlier chunks, then
  // the padding, which stays zero.
  static constexpr std::uint8_t Sentinel = 0;

  constexpr ByteSource() = default;
  ByteSource(const ByteSource&) = delete;
  ByteSource& operator=(const ByteSource&) = delete;

  // Why `name` could not be opened as a readable file, or Ok; a file that
  // failed to open reads as empty.
  platform::OpenStatus open(std::string_view name, DataEnd dataEnd = DataEnd::AtMarker);
  // The same for the standard input.
  platform::OpenStatus openStandardInput(DataEnd dataEnd = DataEnd::AtMarker);
  // Reads `handle`, opened for reading by the platform (a pipe's end), from
  // where it is; closed by close().
  void attach(std::intptr_t handle, DataEnd dataEnd);
  // Later chunks are read through `reader` (which must outlive the reads),
  // or the platform again when null.
  void readThrough(ChunkReader* reader) { reader_ = reader; }
  bool isOpen() const { return open_; }
  // Whether a 0x1A byte ends the data (DataEnd::AtMarker).
  bool markerEndsData() const { return markerEndsData_; }
  // Closes the file if it is open; errors are ignored.
  void close();

  // True once the data is exhausted. May read from the file: an I/O error
  // makes it true and sets failed(), and it stays so.
  bool atEnd() { return next_ == end_ && !refill(); }
  bool failed() const { return failed_; }
  // Whether no more is read: the physical end or a 0x1A has been met, or
  // an error; what is buffered may still be unconsumed.
  bool dataEnded() const { return dataEnded_; }

  // The next byte; only after atEnd() returned false.
  std::uint8_t takeByte() { return buffer_[ReadBehind + next_++]; }

  // The bytes buffered and not yet taken, for callers that scan in bulk;
  // consume(n) takes n of them. The byte last taken stays just before
  // buffered() until the buffer is refilled, which happens only in an
  // atEnd() call that finds nothing buffered.
  const std::uint8_t* buffered() const { return buffer_.data() + ReadBehind + next_; }
  std::size_t bufferedSize() const { return end_ - next_; }
  // consume(n) if n bytes are buffered; else nothing.
  bool consumeIfBuffered(std::size_t n) {
    const std::size_t next = next_ + n;
    if (next > end_) return false;
    next_ = next;
    return true;
  }
  void consume(std::size_t n) { next_ += n; }
  // Where buffered() is, as a count of bytes from the buffer's start, and the
  // byte at such a count; valid until the buffer is refilled.
  std::size_t position() const { return next_; }
  const std::uint8_t* at(std::size_t position) const { return buffer_.data() + ReadBehind + position; }
  // Where buffered() is in the whole data, from 0 at the first byte read.
  std::uint64_t offset() const { return base_ + next_; }

  // For a bulk scan that classifies every byte it passes and so finds a
  // 0x1A itself: the buffered bytes and the byte before them are moved to
  // the buffer's start and one more chunk is read after them, which is not
  // searched for the marker. One read, as refill() makes; a pipe's reader,
  // which may not wait for bytes it has not asked for, does not call it.
  // False, with nothing moved, when more than `keepAtMost` bytes are
  // buffered or the data has ended; false, the bytes moved, when nothing
  // is read (the end of data or an error: failed() says which). After
  // true, the caller takes bytes it has seen to be no 0x1A and calls
  // searchFrom() before any other read. Positions change when the bytes
  // move; offset() does not.
  bool readMoreUnsearched(std::size_t keepAtMost);
  // Searches the unsearched bytes from `position` on (those before it are
  // the caller's, seen to be no 0x1A) and ends the data at the first 0x1A.
  void searchFrom(std::size_t position);

 private:
  // Reads the next chunk; false at the end of data or on an error.
  bool refill();
  // One read of the platform (or reader_) into the buffer from `at` to its
  // end: the bytes got, 0 at the end of data or on an error, which end the
  // data (an error sets failed() too).
  std::size_t readChunkAt(std::size_t at);
  // Ends the data at the first 0x1A from `position` on, where the marker
  // ends data; everything is searched then.
  void endAtMarkerFrom(std::size_t position);
  // Binds an opened handle, or sets the file up as empty.
  platform::OpenStatus bind(platform::OpenStatus status, std::intptr_t handle, DataEnd dataEnd);
  // Empties the buffer, the sentinel at its start.
  void clear();

  std::intptr_t handle_ = 0;
  ChunkReader* reader_ = nullptr;
  bool open_ = false;
  std::size_t next_ = 0;
  std::size_t end_ = 0;
  std::uint64_t base_ = 0;  // the offset of the buffer's first byte
  // Below end_ only between readMoreUnsearched() and searchFrom(): the
  // bytes from here on may hold a 0x1A that ends the data.
  std::size_t searchedTo_ = 0;
  bool dataEnded_ = false;  // the physical end or a 0x1A was met; never read again
  bool markerEndsData_ = true;
  bool failed_ = false;
  // Last, so that a read past the padding leaves the object, where the
  // address sanitizer sees it.
  std::array<std::uint8_t, ReadBehind + BufferSize + ReadAhead> buffer_{};
};

}  // namespace checklib::reading

#endif  // CHECKLIB_READING_BYTE_SOURCE_H_
// ---- textutil/textutil.h
// Text255 and the pure text functions used to normalise answer lines.
//
// Text255 is the system's text: a counted string of 0 to 255 bytes in code
// page 866. Every line, name, title and comment is one, copied by value.
// Joining keeps the first 255 bytes and drops the rest, so no join can fail.
#ifndef CHECKLIB_TEXTUTIL_TEXTUTIL_H_
#define CHECKLIB_TEXTUTIL_TEXTUTIL_H_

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

#endif  // CHECKLIB_TEXTUTIL_TEXTUTIL_H_

namespace checklib {

// The values leave the process as result numbers and exit codes.
enum class ResultCode : int {
  Ok = 0,
  WrongAnswer = 1,
  PresentationError = 2,
  Fail = 3,
  ExtraOutput = 4,  // an Ok with data left in the output; reported as PresentationError
};

enum class StreamRole : int { Input = 0, Output = 1, Answer = 2 };

namespace detail {
// Never defined, and not constexpr: a CharSet pattern with a range
// backwards reaches it and does not compile, and the compiler's error names
// it.
void charSetPatternHasARangeBackwards();
}  // namespace detail

// A set of byte values.
class CharSet {
 public:
  constexpr CharSet() = default;
  constexpr CharSet(std::initializer_list<std::uint8_t> bytes) {
    for (std::uint8_t b : bytes) add(b);
  }
  // The bytes a pattern names, each byte as itself and "a-z" the bytes from
  // 'a' to 'z': CharSet("a-z0-9_"), CharSet(" -~") (printable ASCII). A '-'
  // first or last stands for itself. Made when the program is compiled, so
  // that a pattern that is empty or has a range backwards ("z-a") is a
  // compile error, never a set other than the one meant; explicit, so that
  // no text passes for a set by mistake.
  template <std::size_t N>
  consteval explicit CharSet(const char (&pattern)[N]) {
    static_assert(N > 1, "CharSet: an empty pattern names no byte");
    constexpr std::size_t Length = N - 1;  // without the terminating NUL
    for (std::size_t i = 0; i < Length; ++i) {
      const auto first = static_cast<std::uint8_t>(pattern[i]);
      if (i + 2 < Length && pattern[i + 1] == '-') {
        const auto last = static_cast<std::uint8_t>(pattern[i + 2]);
        if (last < first) detail::charSetPatternHasARangeBackwards();
        for (unsigned b = first; b <= last; ++b) add(static_cast<std::uint8_t>(b));
        i += 2;
        continue;
      }
      add(first);
    }
  }
  constexpr bool contains(std::uint8_t b) const { return ((words_[b >> 6] >> (b & 63)) & 1) != 0; }
  // The same set without `b`.
  constexpr CharSet without(std::uint8_t b) const {
    CharSet rest = *this;
    rest.words_[b >> 6] &= ~(std::uint64_t{1} << (b & 63));
    return rest;
  }
  // The bytes of either set.
  friend constexpr CharSet operator|(CharSet a, const CharSet& b) {
    for (std::size_t i = 0; i < a.words_.size(); ++i) a.words_[i] |= b.words_[i];
    return a;
  }

 private:
  constexpr void add(std::uint8_t b) { words_[b >> 6] |= std::uint64_t{1} << (b & 63); }

  std::array<std::uint64_t, 4> words_{};
};

// The look-ahead of a stream whose data is exhausted. Where a 0x1A byte
// ends the data (the classic protocol) no data byte has it; where the judge
// reads files to their physical end (kattis, cms) a data byte 0x1A has it
// too, and atEnd() alone tells the end. In the sets that readUntil() and
// skipChars() take, it stands for the end of data only.
inline constexpr std::uint8_t EndMarker = 0x1A;
inline constexpr CharSet Blanks{0x09, 0x0A, 0x0D, 0x20};
inline constexpr CharSet LineEnds{0x0A, 0x0D, 0x1A};

// Whether `byte` ends a line, `next` being the byte after it: a LF, or a CR
// not followed by a LF (a CR LF ends at its LF). The line ends that line()
// counts, and that a caller of skipBytes(n, lineEnds) counts.
constexpr bool endsLine(std::uint8_t byte, std::uint8_t next) {
  return byte == '\n' || (byte == '\r' && next != '\n');
}

// How words are compared: byte for byte, or with letters of either case
// taken as equal (as upperCase() folds them for the run's encoding).
enum class Letters : int { Exact = 0, AnyCase = 1 };

namespace detail {
class BulkReading;
}  // namespace detail

// One of the three text files, read a byte at a time with one byte of
// look-ahead, or a word or a number at a time. The role decides how a failure
// is reported: the contestant's output gets the verdict passed, the test
// input and the jury answer always Fail with the file name added.
class InputStream {
 public:
  // The longest word readWord() returns; a longer one is a presentation
  // error "line L: word longer than N bytes".
  static constexpr std::size_t MaxWordLength = std::size_t{1} << 24;

  constexpr InputStream() = default;
  InputStream(const InputStream&) = delete;
  InputStream& operator=(const InputStream&) = delete;

  // Binds the stream to a file and loads the first byte. A test input or
  // jury answer that is absent reads as empty; one that is there but cannot
  // be opened is a Fail. A contestant output that is absent or cannot be
  // opened is a presentation error "File not found", unless the system
  // failed (out of descriptors or memory, an I/O error): that is a Fail.
  // Messages quote `shownName`, the name as code page 866 text; by default
  // the name itself.
  void open(std::string_view fileName, StreamRole streamRole);
  void open(std::string_view fileName, StreamRole streamRole, std::string_view shownName);
  // Whether the file could be opened; one that could not reads as empty.
  bool opened() const { return opened_; }

  std::uint8_t currentChar() const { return current_; }
  // Consumes the look-ahead and returns it; EndMarker at the end of data.
  std::uint8_t nextChar() {
    // The end of data, like a refill, leaves nothing buffered.
    if (file_.bufferedSize() != 0) [[likely]] {
      const std::uint8_t taken = current_;
      current_ = file_.takeByte();
      return taken;
    }
    return nextCharOverRefill();
  }
  // Without a branch: seekEnd() ends with it, and a branch there costs a
  // loop of readInt() calls an instruction a number.
  bool atEnd() const { return (current_ == EndMarker) & unloaded_; }

  // Reports a failure of this stream and ends the run: the contestant's
  // output gets `code`, the test input and the jury answer a Fail with the
  // file name added. The message is cut at 255 bytes. It is the stream's
  // verdict, every failed read's: a team message given does not go with it.
  [[noreturn]] void streamFail(ResultCode code, const Text255& message) const;
  [[noreturn]] void streamFail(ResultCode code, std::string_view message) const {
    streamFail(code, Text255(message));
  }
  [[noreturn]] void streamFail(ResultCode code, const char* message) const {
    streamFail(code, Text255(message));
  }

  // Skips bytes of `skip`, then reads up to, not including, the first byte of
  // `stop`. The end of data where `stop` lacks EndMarker, or more than 255
  // bytes before the stop byte, is a failure of the stream.
  Text255 readUntil(const CharSet& skip, const CharSet& stop);
  void skipChars(const CharSet& set);
  // Skips blanks; true if the data is then exhausted.
  bool seekEnd();
  // Consumes the rest of the line and one CR LF, lone CR or lone LF.
  void skipLine();
  // The rest of the line without its line end; an empty text at the end of data.
  Text255 readLine();

  // Words and numbers. Each skips blanks (space, tab, CR, LF; a vertical tab
  // or a form feed is part of a word) and takes the next run of other bytes.
  // Failures, by role as every stream failure:
  //   no word left     presentation error "after line L: expected an integer,
  //                    found end of file" ("a real number", "a word"), L the
  //                    data's last line; "line 1: ..." when there is no data
  //   malformed        presentation error "line L: expected an integer, found
  //                    "W"" (W cut so that the message fits in 255 bytes),
  //                    with the reason where the word is an integer's form
  //                    but for one rule: "found "03" (leading zero)", ""+3"
  //                    (plus sign)", ""-0" (negative zero)"
  //   out of range     wrong answer "line L: integer W is out of range [min,
  //                    max]" ("real number W"), an integer beyond int64 among
  //                    them; with a name, "line L: n = W is out of range
  //                    [min, max]"
  //   over the limit   presentation error "line L: word longer than N bytes"
  // where L is the word's line (lastLine()). A quoted word shows a control
  // byte, a backslash, and a byte that is a blank of another kind (0xFF in
  // code page 866; no-break and other Unicode spaces, C1 controls and
  // invalid bytes in UTF-8) as \xHH and \\, so that nothing in it reads as
  // a blank. A range with min > max is the checker's fault: a Fail.
  //
  // The word, up to MaxWordLength bytes, valid until the next call on this
  // stream. Memory beyond the read buffer is taken only while a word that
  // does not fit in it is held; running out of it is a Fail.
  std::string_view readWord();
  // `-?[0-9]+` without leading zeros ("0" itself aside) and never "-0"; a
  // "+" or any other byte is malformed, a value beyond int64 out of range.
  [[gnu::always_inline]] inline std::int64_t readInt(std::int64_t min, std::int64_t max);
  // The same, `name` naming the value in the range message: "line L: n = W
  // is out of range [min, max]". Not inline: the unnamed call is the fast one.
  std::int64_t readInt(std::int64_t min, std::int64_t max, std::string_view name);
  // `count` integers read as readInt reads each; the range message of a
  // named one says which: "line L: a[17] = W is out of range [min, max]",
  // counted from 1 (a[1] is the vector's first). A negative count or an
  // empty range is a Fail.
  std::vector<std::int64_t> readInts(std::int64_t count, std::int64_t min, std::int64_t max,
                                     std::string_view name = {});
  // A finite decimal number: an optional "-", digits, optionally a point and
  // digits (both sides need a digit: ".5" and "5." are malformed), optionally
  // "e" or "E", an optional sign and digits ("1", "-0.5", "2.5e-3", "1E10").
  // Leading zeros are allowed. "nan", "inf", hexadecimal forms and values
  // beyond the largest double are malformed; values too small for a double
  // read as the nearest one, possibly zero.
  double readReal(double min, double max, std::string_view name = {});

  // Reads a word and checks that it is `expected` (letters of either case
  // equal with Letters::AnyCase): otherwise a presentation error "line L:
  // expected "Case", found "W"", L the word's line (at the end of data
  // "after line L: expected "Case", found end of file", as above); the
  // expected word is quoted up to 100 bytes, leaving the word found room.
  void expectWord(std::string_view expected, Letters letters = Letters::Exact);

  // The rest of the line without its line end, which it consumes, as
  // readLine() reads it but of any length up to MaxWordLength, valid until the
  // next call on this stream; empty at the end of data. A longer line is a
  // presentation error "line L: line longer than N bytes".
  std::string_view readLongLine();

  // The 1-based line of the next unread byte: one more than the line ends
  // consumed so far, a line end being a LF, or a CR not followed by a LF (as
  // readLine() takes them). Exact after every call, bulk ones included.
  std::uint64_t line() const;
  // The line where the last word, number or long line read began (by
  // readWord, readInt, readInts, readReal, expectWord, readLongLine), however
  // far the stream has moved since; 0 before the first. The line for a
  // message of one's own about what was just read:
  //   text("line ", stream.lastLine(), ": vertex ", v, " is repeated")
  std::uint64_t lastLine() const;

  // The unconsumed bytes already in memory, the look-ahead first; empty at
  // the end of data. For checkers that decide many lines at once.
  std::span<const std::uint8_t> window() const {
    if (unloaded_) return {};
    return {file_.buffered() - 1, file_.bufferedSize() + 1};
  }
  // Consumes the first n bytes of window(). n == 0 does nothing; n beyond
  // window().size() is the caller's fault: a Fail, with nothing consumed.
  void skipBytes(std::size_t n);
  // The same for a caller that knows the line ends in those n bytes, so that
  // the stream need not count them: every LF and every CR whose next byte is
  // not a LF. The n-th byte may be a CR only if the next byte is in window().
  // A wrong count makes line() wrong, and nothing else.
  void skipBytes(std::size_t n, std::uint64_t lineEnds);

 private:
  friend class StreamInternals;
  friend class detail::BulkReading;

  // Binds the stream as open() does; `shownName` must outlive the stream.
  void openNamed(std::string_view fileName, StreamRole streamRole, std::string_view shownName);
  // The same for a pipe's end, read in pipe mode (see StreamInternals).
  void openPipe(std::intptr_t handle, StreamRole streamRole, std::string_view shownName);
  // Takes the outcome of opening file_ and loads the first byte.
  void bindOpened(platform::OpenStatus status, StreamRole streamRole, std::string_view shownName);

  // Loads the next byte into current_ (EndMarker at the end of data); a read
  // error fails the stream. In pipe mode, with nothing buffered, advance()
  // leaves it unloaded, for a call that consumes a delimiter;
  // advanceLoading() loads it, for a scan that needs the byte anyway.
  void advance() {
    if (file_.bufferedSize() != 0) {
      current_ = file_.takeByte();
      return;
    }
    advanceOverRefill(false);
  }
  void advanceLoading() {
    if (file_.bufferedSize() != 0) {
      current_ = file_.takeByte();
      return;
    }
    advanceOverRefill(true);
  }
  void advanceOverRefill(bool loading);
  // Consumes one CR LF, lone CR or LF at the look-ahead, if one is there.
  void takeLineEnd();
  std::uint8_t nextCharOverRefill();
  // In pipe mode, with nothing buffered, a consumed byte leaves the
  // look-ahead unloaded: current_ is then a blank that stands for it (so
  // that seekEnd() and readInt() leave their quick paths), and every call
  // that reads it loads it first.
  static constexpr std::uint8_t UnloadedLookAhead = ' ';
  bool lookAheadUnloaded() const { return unloaded_ && current_ != EndMarker; }
  void loadLookAhead() {
    if (lookAheadUnloaded()) [[unlikely]] {
      loadAfterRefill();
    }
  }
  // Refills the buffer and loads the look-ahead from it, or EndMarker.
  void loadAfterRefill();
  // Consumes bytes while `skipped(byte)` holds, a buffer's run at a time.
  template <typename Skipped>
  void skipWhile(Skipped skipped);
  bool seekEndOverBlanks();
  // The data bytes a set given by the caller matches: where 0x1A is data,
  // EndMarker in the set means the end of data, never the byte.
  CharSet dataBytes(const CharSet& set) const {
    return file_.markerEndsData() ? set : set.without(EndMarker);
  }
  void skipNothingOrFail(std::size_t n) const;
  // skipBytes(n, lineEnds) when the stream has bytes of its own to count.
  void skipCountedBytes(std::size_t n, std::uint64_t lineEnds);
  // Counts the line ends in the consumed bytes from countedTo_ to `end`.
  void countLineEnds(const std::uint8_t* end) const {
    if (countedTo_ != end) countLineEndsUpTo(end);
  }
  void countLineEndsUpTo(const std::uint8_t* end) const;
  // The next word for readWord/readInt/readReal; `expected` names what is
  // sought in the messages.
  std::string_view takeWord(std::string_view expected);
  // readInt for what its quick path leaves (words at buffer edges, and every
  // failure), with the length of the integer the quick scan found, 0 where
  // it found none. Not its value, nor the scan's struct: the quick path
  // would then work them out for every number, used or not.
  std::int64_t readIntInGeneral(std::int64_t min, std::int64_t max, unsigned quickLength);
  // readInt's quick scan from the look-ahead's place, `blanks` (0 to 2)
  // bytes on.
  [[gnu::always_inline]] inline std::int64_t readIntAfterBlanks(std::size_t blanks, std::int64_t min, std::int64_t max);
  // The failures of an integer read, `word` its word: its range message,
  // named by intName_ and intElement_; and the message of a word that is no
  // integer, with its reason.
  [[noreturn]] void integerOutOfRange(std::string_view word, std::int64_t min, std::int64_t max) const;
  [[noreturn]] void notAnInteger(std::string_view word, std::int64_t min, std::int64_t max) const;
  [[noreturn]] void outOfRange(std::string_view kind, std::string_view name, std::string_view word,
                               const Text255& range) const;
  // A word or line that ends just before the look-ahead (one whose end
  // stays in the buffer), or one copied, whose first byte is the look-ahead,
  // has been read: its line is that byte's.
  void markWordEnd() { lastWordEnd_ = file_.position(); }
  // The last word's line into lastWordLine_, before the buffer its end is
  // in is replaced.
  void settleLastWord();
  // The line of a byte in the buffer at or before the look-ahead.
  std::uint64_t lineAt(const std::uint8_t* at) const;
  // A read on a stream that start-up never opened: a Fail.
  void failIfNeverOpened() const;
  bool neverOpened() const { return countedTo_ == nullptr; }
  [[noreturn]] void malformed(std::string_view expected, std::string_view word,
                              std::string_view reason = {}) const;
  // Where the data ended, for a message: "after line L", L the data's last
  // line, or "line 1" when there is no data.
  Text255 endOfDataPlace() const;
  // The stream as the token layer's takeRun reads it (read_tokens.cc).
  struct RunSource;
  // A word or line taken by takeRun, `what` naming it in the messages
  // ("line L: word longer than N bytes").
  template <typename InRun>
  std::string_view takeRun(InRun inRun, bool inPlace, std::string_view what);
  // Room for `size` of the `count` integers of readInts(); false when memory
  // runs out.
  bool holdInts(std::size_t size, std::size_t count);

  std::uint8_t current_ = EndMarker;  // the next unconsumed byte, or EndMarker
  // Whether current_ holds no byte of the data: at the end of data (current_
  // EndMarker, which a data byte may be too where 0x1A is data), or in pipe
  // mode before a read loads the look-ahead (current_ UnloadedLookAhead).
  bool unloaded_ = true;
  // Pipe mode: nothing is read past a delimiter until a read asks for it.
  bool pipe_ = false;
  // Pipe mode: skipLine() took a CR as the look-ahead was unloaded; a LF
  // that comes next is that line end's, and is consumed as it is loaded.
  bool lfAfterCr_ = false;
  bool opened_ = false;
  // The name messages quote: a view of the process arguments when start-up
  // opened the stream, else of nameCopy_; copied into a text only for a
  // message.
  std::string_view name_;
  Text255 nameCopy_{Text255::Cleared{}};
  StreamRole role_ = StreamRole::Input;
  // Line ends are counted lazily: those in the bytes before countedTo_ (in
  // the buffer, or in buffers already replaced) are in lineEnds_; the rest up
  // to the look-ahead when line() asks or before the buffer is refilled.
  // crPending_: the last byte counted is a CR whose follower is not counted.
  mutable const std::uint8_t* countedTo_ = nullptr;
  mutable std::uint64_t lineEnds_ = 0;
  mutable bool crPending_ = false;
  // Where the last word read ended, while that is still in the buffer: the
  // file's position() just after it, the look-ahead then being the byte
  // after it (on the word's line, as a word holds no line end). Else
  // NoWordEnd, and its line is lastWordLine_ (0 before the first word).
  static constexpr std::size_t NoWordEnd = ~std::size_t{0};
  std::size_t lastWordEnd_ = NoWordEnd;
  std::uint64_t lastWordLine_ = 0;
  // Whether the byte consumed last before the latest refill was a LF or a
  // CR: at the end of data, whether the data's last line has its line end.
  bool endedOnLineEnd_ = false;
  // The name of the value a named readInt or a readInts is reading ("" for
  // none) and, in readInts, its element, from 1 (0 outside): read only by
  // the messages of the general path.
  std::string_view intName_;
  std::int64_t intElement_ = 0;
  // A word that does not fit in the read buffer, copied; freed on the next
  // call when it is large, so that memory stays flat between long words.
  std::uint8_t* longWord_ = nullptr;
  std::size_t longWordCapacity_ = 0;
  // The numbers readInts() has read so far, kept for the next call.
  std::int64_t* ints_ = nullptr;
  std::size_t intsCapacity_ = 0;
  // Last, its buffer at the end of the object: a scan that read past the
  // buffer's padding would leave the stream, where the address sanitizer
  // sees it, rather than land in the stream's own members.
  reading::ByteSource file_;
};

extern InputStream inputFile;
extern InputStream outputFile;
extern InputStream answerFile;

// The one exit of the system: checks an Ok once more against the contestant's
// output, reports the verdict and ends the process. The comment is cut at 255
// bytes. Data left in the output turns an Ok into a presentation error,
// "Extra information in output file" in the classic protocol (the text its
// judges parse), 'Extra data in the output: line L, "W"' under kattis and
// cms, where the contestant is shown it too.
[[noreturn]] void finish(ResultCode code, const Text255& comment);
[[noreturn]] inline void finish(ResultCode code, std::string_view comment) { finish(code, Text255(comment)); }
[[noreturn]] inline void finish(ResultCode code, const char* comment) { finish(code, Text255(comment)); }

// Ends the run with a score in [0, 1], as finish() does: 1 is accepted and
// 0 a wrong answer; in between, a partial score, reported as the judge takes
// one (the classic protocol, which has no scores, reports a wrong answer
// whose comment starts "Score S: "). The score is written in the shortest
// form that reads back exactly. NaN or a score outside [0, 1] is the
// checker's fault: a Fail "finishWithScore: score is not a number" or
// "finishWithScore: score S is outside [0, 1]". A score above 0 is checked
// against the contestant's output as an accepted verdict is.
[[noreturn]] void finishWithScore(double score, const Text255& comment);
[[noreturn]] inline void finishWithScore(double score, std::string_view comment) {
  finishWithScore(score, Text255(comment));
}
[[noreturn]] inline void finishWithScore(double score, const char* comment) {
  finishWithScore(score, Text255(comment));
}

// Ends the run as a wrong answer with `message` unless `condition` holds:
//   ensure(total <= limit, text("line ", outputFile.lastLine(), ": total ", total, " is over ", limit));
// The message is built whether or not it is used. (A validator has its own,
// Validator::ensure: its failure is an invalid test.)
inline void ensure(bool condition, const Text255& message) {
  if (!condition) [[unlikely]] {
    finish(ResultCode::WrongAnswer, message);
  }
}
inline void ensure(bool condition, std::string_view message) { ensure(condition, Text255(message)); }
inline void ensure(bool condition, const char* message) { ensure(condition, Text255(message)); }

// `word` in double quotes, as the streams' messages quote a word: a control
// byte, a backslash and a byte that reads as a blank of another kind as
// \xHH and \\ (see InputStream), cut so that the text with both quotes
// fits in 255 bytes. For text():
//   text("line ", outputFile.lastLine(), ": unknown colour ", quoted(word))
Text255 quoted(std::string_view word);

// A message for the contestant, kept apart from the judges' comment (which
// often quotes the jury's answer and is never shown to the contestant by
// default): reported where the judge has a channel for it (kattis: the file
// teammessage.txt, never beside a Fail; cms: the text contestants see, where
// the colon of a "translate:" that begins it is shown as U+FF1A, so that CMS
// never takes it for one of its stock texts), dropped where it has none
// (classic). The last one given before finish() counts; an empty one is
// none. Cut at 255 bytes. It goes only with a verdict the checker gives
// itself (finish, finishWithScore): beside data left in the output the
// contestant is shown the library's message instead, beside a failed read
// (streamFail) or a Fail the judge's own text.
void teamMessage(const Text255& message);
inline void teamMessage(std::string_view message) { teamMessage(Text255(message)); }
inline void teamMessage(const char* message) { teamMessage(Text255(message)); }

// The arguments after the feedback directory in the kattis protocol (the
// package's validator flags, e.g. "float_tolerance" "1e-6"); empty in the
// other protocols. Views of the process arguments, valid for the whole run.
std::span<const std::string_view> extraArguments();

// Lets the checker take options of its own where the judge's call is a fixed
// list of arguments: in the classic protocol after <ANSWER-FILE>
// [<Result_File> [-kvaro]], in cms after <user_output> [<task_type>], from
// the first argument there that begins with "--" to the last; they are then
// extraArguments(), as the package's flags are under kattis. Called before
// startUp(). Without it, such an argument is what it always was: a result
// file's name, or a usage Fail.
//   checker in out ans --float-tolerance 1e-6
//   checker in out ans result.txt -kvaro --case-sensitive
void acceptOptions();

// The package format's flags for comparing tokens, as its default output
// validator (problemtools' default_validator) takes them; see packageFlags().
struct PackageFlags {
  bool caseSensitive = false;
  bool spaceChangeSensitive = false;
  // Negative when not given: a negative tolerance is never met.
  double absoluteTolerance = -1;
  double relativeTolerance = -1;
  // Whether tokens of the answer that are real numbers (packageReal()) are
  // compared as numbers: once either tolerance is given, and not negative.
  bool comparesReals() const { return absoluteTolerance >= 0 || relativeTolerance >= 0; }
};

// extraArguments() read as the package format's flags, each in either
// spelling: "case_sensitive" or "--case-sensitive", "space_change_sensitive"
// or "--space-change-sensitive", and with a value in the next argument
// "float_absolute_tolerance X", "float_relative_tolerance X",
// "float_tolerance X" (both tolerances), or "--float-absolute-tolerance X"
// and so on; a later one wins. An argument that is none of them, or a value
// that is no real number (packageReal()), is a Fail: 'unknown flag "W"',
// '"float_tolerance" needs a real number, found "W"' (or 'found nothing').
PackageFlags packageFlags();

// A word read as a real number the way the package format's default
// validator reads one (glibc's sscanf "%lf", taking the whole word): an
// optional sign, then decimal digits with an optional point and exponent
// ("1", "+.5", "5.", "-2.5E-3") or 0x and hexadecimal digits with an
// optional binary exponent ("0x1.8p1"); an exponent's mark and sign with no
// digits after them, at the end, count as no exponent ("1e" and "2.5E-" are
// 1 and 2.5), as glibc has it. Finite only: "inf", "nan" and "1e999" are
// none; "1e-999" is 0. Nothing when the word is not one.
std::optional<double> packageReal(std::string_view word);

// The comment of a run that ended without calling finish().
inline constexpr std::string_view NoVerdictComment = "Checker ended without a verdict";

namespace detail {
// Ends a process that terminates (an uncaught exception, std::terminate):
// once start-up is done, as the net ends any run without a verdict (a
// checker's as a Fail NoVerdictComment), with `detail` (": " and the
// exception's what(), or nothing) after that comment; else an abort as
// without the library.
[[noreturn]] void terminateWithoutVerdict(const Text255& detail);
// Tells startUp that the checker installs a terminate handler of its own,
// which is then kept in place of the library's.
void keepCheckerTerminateHandler() noexcept;
}  // namespace detail

// Start-up, first thing in main: takes the process's arguments and prepares
// the console (platform::startPlatform), then does what startUp(texts) below
// does. `texts` says how the checker's own texts and the files' bytes are to
// be shown (see TextEncoding); without it, as the judge shows text: code
// page 866 in the classic protocol, UTF-8 under kattis and cms.
//   int main(int argc, char** argv) { checklib::startUp(argc, argv); ... }
void startUp(int argc, char** argv);
void startUp(int argc, char** argv, TextEncoding texts);

// The lower level, for a program that started the platform itself: checks
// the command line, takes the run's settings from it and opens the three
// streams, or ends the process with a Fail (one saying so if startPlatform
// was not called).
// Before start-up, a read or a finish() with no stream opened is a Fail
// NotStartedComment. From then on, every way out of the process
// other than finish() (a return from main, exit() or quick_exit() from any
// depth, std::terminate and an uncaught exception) ends as
// finish(Fail, NoVerdictComment), an exception's what() added where the
// checker is built with exceptions: no checker can end as accepted by
// mistake. Only _exit() and _Exit() pass by: nothing in a process can catch
// them.
// `texts` says how the checker's own texts and the files' bytes are to be
// shown (see TextEncoding); without it, as the judge shows text (code page
// 866 in the classic protocol, UTF-8 under kattis and cms).
void startUp();
void startUp(TextEncoding texts);
inline constexpr std::string_view NotStartedComment = "checklib::startUp(argc, argv) was not called";

#if defined(__cpp_exceptions)
// A checker built with exceptions gets, from its own copy of this header, a
// terminate handler that reads the exception's what(): the library has no
// exceptions, and installs one that knows nothing of them for the others.
namespace detail {
[[noreturn]] inline void terminateReadingWhat() {
  Text255 detail;
  try {
    if (const std::exception_ptr thrown = std::current_exception()) std::rethrow_exception(thrown);
  } catch (const std::exception& error) {
    detail.append(std::string_view(": ")).append(std::string_view(error.what()));
  } catch (...) {  // NOLINT(bugprone-empty-catch): nothing more is known of it
  }
  terminateWithoutVerdict(detail);
}
inline std::terminate_handler installTerminateReadingWhat() {
  keepCheckerTerminateHandler();
  return std::set_terminate(&terminateReadingWhat);
}
inline const std::terminate_handler previousTerminateHandler = installTerminateReadingWhat();
}  // namespace detail
#endif

// upperAscii(text), Letters a to z upper-cased, is textutil's.
// Upper-cased as the run's texts are encoded: with code page 866 as
// upperCase866 does (Cyrillic too), with UTF-8 the letters a to z only.
Text255 upperCase(const Text255& text);
// Whether two words of any length are equal; with Letters::AnyCase, letters
// are compared as upperCase() folds them.
bool sameWord(std::string_view a, std::string_view b, Letters letters = Letters::Exact);

// A floating-point number written with `digits` digits after the point (0
// to 100), for text(): text(fixed(1e6, 6)) is "1000000.000000".
struct Fixed {
  double value;
  int digits;
};
constexpr Fixed fixed(double value, int digits) { return {value, digits}; }

namespace textParts {

template <typename T>
inline constexpr bool isCharacter =
    std::is_same_v<T, char> || std::is_same_v<T, wchar_t> || std::is_same_v<T, char8_t> ||
    std::is_same_v<T, char16_t> || std::is_same_v<T, char32_t> || std::is_same_v<T, bool>;

// `text` is a Text255, or any sink with append(std::string_view) (an
// interactor's message).
template <typename Sink, typename T>
void append(Sink& text, const T& part) {
  if constexpr (std::is_same_v<T, Text255>) {
    text.append(part.view());
  } else if constexpr (std::is_same_v<T, Fixed>) {
    // The largest double has 309 digits before the point.
    char digits[320 + 100];
    const int precision = std::clamp(part.digits, 0, 100);
    const std::to_chars_result written =
        std::to_chars(digits, digits + sizeof digits, part.value, std::chars_format::fixed, precision);
    const std::size_t length = std::min(static_cast<std::size_t>(written.ptr - digits), sizeof digits);
    text.append(std::string_view(digits, length));
  } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
    text.append(std::string_view(part));
  } else if constexpr (isCharacter<T>) {
    static_assert(!isCharacter<T>, "text(): a character or bool is no number; pass a std::string_view");
  } else if constexpr (std::is_integral_v<T> || std::is_floating_point_v<T>) {
    // Floating-point values in the shortest form that reads back exactly.
    char digits[64];
    const std::to_chars_result written = std::to_chars(digits, digits + sizeof digits, part);
    // Bounded by the buffer in a way the compiler sees, so that it does not
    // warn of a copy past it.
    const std::size_t length = std::min(static_cast<std::size_t>(written.ptr - digits), sizeof digits);
    text.append(std::string_view(digits, length));
  } else {
    static_assert(std::is_integral_v<T>, "text(): parts are texts, integers and floating-point numbers");
  }
}

}  // namespace textParts

// The parts joined into one text, cut at 255 bytes: string literals,
// std::string_view (and what converts to it), Text255, integers in decimal,
// floating-point numbers in the shortest form that reads back exactly, and
// fixed(x, digits).
//   text("line ", stream.line(), ": ", value, " is odd")
template <typename... Parts>
Text255 text(const Parts&... parts) {
  Text255 joined;
  (textParts::append(joined, parts), ...);
  return joined;
}

// Whether `found` is within `tolerance` of `expected`, absolutely for
// |expected| <= 1 and relatively beyond: |found - expected| <= tolerance *
// max(1, |expected|), where a difference equal to the tolerance as the
// decimal forms write it is accepted: the values read are rounded to
// doubles, so the test allows a few units in their last place (4 of the
// larger one's, and of the bound's), not more. Never true when either value
// is NaN or infinite.
inline bool realsAgree(double expected, double found, double tolerance) {
  // Near the largest double the difference and the slack would overflow to
  // infinity and let anything agree: such pairs are compared scaled down by
  // a power of two, which is exact for them and keeps every sum finite.
  constexpr double Large = 0x1p1000;
  constexpr double Scale = 0x1p-64;
  const double larger = std::fmax(std::fabs(expected), std::fabs(found));
  const double scale = larger > Large ? Scale : 1.0;
  const double e = expected * scale;
  const double f = found * scale;
  const double bound = tolerance * std::fmax(scale, std::fabs(e));
  const double slack = 4 * std::numeric_limits<double>::epsilon() * (larger * scale + bound);
  // inf - inf is NaN: an infinite value never agrees.
  return std::fabs(f - e) - slack <= bound;
}

// Whether `found` is within `absolute` of `expected`, or within `relative`
// times |expected|: the package format's test, computed as its default
// validator computes it, |found - expected| <= absolute or <= relative *
// |expected|, so that a checker on packageFlags() agrees with that
// validator case for case. Unlike the form above, no slack is allowed: a
// difference equal to the tolerance as the decimal forms write it may lie
// just outside once they are rounded (1.000001 against 1 with 1e-6). A
// negative tolerance is never met. Never true when either value is NaN or
// infinite.
inline bool realsAgree(double expected, double found, double absolute, double relative) {
  if (!std::isfinite(expected) || !std::isfinite(found)) return false;
  // Near the largest double the difference would overflow to infinity:
  // such pairs are compared scaled down by a power of two, which is exact
  // for them.
  constexpr double Large = 0x1p1000;
  constexpr double Scale = 0x1p-64;
  const double scale = std::fmax(std::fabs(expected), std::fabs(found)) > Large ? Scale : 1.0;
  const double e = expected * scale;
  const double difference = std::fabs(found * scale - e);
  return difference <= absolute * scale || difference <= relative * std::fabs(e);
}

}  // namespace checklib

// The bodies of the stream's calls that must be inline to be fast.
// ---- checklib/detail/input_stream_inline.h
// The bodies of InputStream's calls that run for every word, number or run
// of lines a checker reads: inline, so that they are compiled into the
// checker with its constant ranges, and kept here so that checklib.h shows
// the calls and their contracts only. Included by checklib.h, at its end.
#ifndef CHECKLIB_DETAIL_INPUT_STREAM_INLINE_H_
#define CHECKLIB_DETAIL_INPUT_STREAM_INLINE_H_

#include <cstddef>  // std::size_t
#include <cstdint>  // the fixed-width integers
#include <span>     // the windows of a bulk scan

// ---- checklib/detail/quick_scan.h
// The byte tests and the integer scan that the streams' inline calls use:
// they run for every word a checker reads, so they are compiled into the
// checker itself, where its constant ranges fold away. Plain C++ on any
// machine: a checker's build, whatever its flags, gets the same code, and
// what is written for one instruction set is compiled in the library.
// Nothing here is part of the library's interface; a checker calls the
// stream.
#ifndef CHECKLIB_DETAIL_QUICK_SCAN_H_
#define CHECKLIB_DETAIL_QUICK_SCAN_H_

#include <array>    // the table of blanks
#include <bit>      // std::countr_zero, std::endian
#include <cstddef>  // std::size_t
#include <cstdint>  // the fixed-width integers
#include <cstring>  // std::memcpy, the load of a word from any address
#include <limits>   // the int64 limits

namespace checklib::detail {

// Whether a byte is a blank (space, tab, CR, LF): a table, so that a test is
// one load; the loops that skip blanks run before every answer, word and
// number. The stream's end marker (0x1A) is no blank.
inline constexpr std::array<bool, 256> BlankBytes = [] {
  std::array<bool, 256> blanks{};
  blanks[' '] = blanks['\t'] = blanks['\r'] = blanks['\n'] = true;
  return blanks;
}();
inline bool isBlankByte(std::uint8_t byte) { return BlankBytes[byte]; }

// Eight bytes, the first one lowest, on any byte order.
[[gnu::always_inline]] inline std::uint64_t loadWord(const std::uint8_t* p) {
  std::uint64_t word = 0;
  std::memcpy(&word, p, sizeof word);
  if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
  return word;
}

// A word with `byte` in each of its eight bytes: the product with 0x01 in
// every byte (the largest word over the largest byte, as musl writes it).
constexpr std::uint64_t eachByte(std::uint8_t byte) {
  return std::numeric_limits<std::uint64_t>::max() / std::numeric_limits<std::uint8_t>::max() * byte;
}

// Each byte XORed with '0' gives a digit its value and leaves every other
// byte above 9.
inline constexpr std::uint64_t DigitZeros = eachByte('0');

// Of such values, the bytes that are no digit, as the top bit of a nibble:
// a value above 9 has a bit of the high nibble set, or gets one by adding 6
// (10 + 6 = 16), and a digit gets none; the addition's carries run only from
// bytes that are no digit already. Exact up to the first such byte, which is
// all that is read of it.
[[gnu::always_inline]] inline std::uint64_t nonDigits(std::uint64_t values) {
  constexpr std::uint64_t HighNibbles = eachByte(0xF0);
  return (values | (values + eachByte(16 - 10))) & HighNibbles;
}

// How many digits lead a word of values: 0 to 8.
[[gnu::always_inline]] inline unsigned leadingDigits(std::uint64_t values) {
  const std::uint64_t bad = nonDigits(values);
  return bad == 0 ? 8 : static_cast<unsigned>(std::countr_zero(bad)) / 8;
}

// The number that eight digit values (each below 10) spell, the first byte
// the most significant digit: pairs, then fours, then all eight, by
// multiply-adds within the word (the method of fast_float's
// parse_eight_digits_unrolled). Multiplying by 10 * 2^8 + 1 adds 10 times
// each digit to the digit after it, in that one's byte, and the shift moves
// each pair's value (below 100) into the pair's first byte; 100 * 2^16 + 1
// then joins pairs into fours, and 10000 * 2^32 + 1 fours into the eight.
// No byte carries into the next at the first step, so only the later ones
// mask the halves they join.
[[gnu::always_inline]] inline std::uint64_t eightDigitsValue(std::uint64_t v) {
  constexpr std::uint64_t LowBytesOfPairs = 0x00FF00FF00FF00FFu;
  constexpr std::uint64_t LowPairsOfFours = 0x0000FFFF0000FFFFu;
  v = (v * (10 * (std::uint64_t{1} << 8) + 1)) >> 8;
  v = ((v & LowBytesOfPairs) * (100 * (std::uint64_t{1} << 16) + 1)) >> 16;
  return ((v & LowPairsOfFours) * (10000 * (std::uint64_t{1} << 32) + 1)) >> 32;
}

// The number that the first `n` digit values spell, 0 <= n <= 8 (0 for
// none); two shifts, so that none is by 64.
[[gnu::always_inline]] inline std::uint64_t leadingDigitsValue(std::uint64_t values, unsigned n) {
  const unsigned half = 4 * (8 - n);
  return eightDigitsValue((values << half) << half);
}

// The number that the digit values before the first byte marked by
// nonDigits spell, from the lowest set bit of the marks (8n + 4 to 8n + 7
// before the nth byte, 0 <= n < 8): the shift by 64 - 8n is that bit's
// byte offset negated, which a machine's shift takes modulo 64; for n == 0
// any value.
[[gnu::always_inline]] inline std::uint64_t digitsBeforeMark(std::uint64_t values, unsigned markBit) {
  return eightDigitsValue(values << ((0U - (markBit & ~7U)) & 63U));
}

// The number that the first `n` of at most four digit values spell, 0 <= n
// <= 4 (0 for none): the four lowest bytes moved to the top of the word
// with n digits last, and only the two narrow steps of eightDigitsValue on
// them.
[[gnu::always_inline]] inline std::uint64_t fewDigitsValue(std::uint64_t values, unsigned n) {
  const std::uint64_t four = ((values << 32U) << (32U - 8 * n)) >> 32U;
  const std::uint64_t pairs = ((four * (10 * (std::uint64_t{1} << 8) + 1)) >> 8) & 0x00FF00FFU;
  return ((pairs * (100 * (std::uint64_t{1} << 16) + 1)) >> 16) & 0xFFFFU;
}

inline constexpr std::uint64_t PowersOf10[9] = {1,      10,      100,      1000,     10000,
                                                100000, 1000000, 10000000, 100000000};

// The bytes quickIntegerInWords reads from its start: a sign, three words
// and the byte after them; and before it: none.
inline constexpr std::size_t WordsRoom = 25;
inline constexpr std::size_t WordsBehind = 0;

struct QuickInteger {
  bool taken;          // false: not taken, for the general path
  std::uint8_t after;  // the blank after the number
  unsigned length;     // bytes up to that blank, also when out of range; 0 for a word that is no integer
  std::int64_t value;
};

// The first eight bytes after the sign, if any: both words are loaded and
// one is chosen, so that the load need not wait for the test of the sign,
// which would lengthen the chain from one number's end to the next one's.
[[gnu::always_inline]] inline std::uint64_t firstDigitWord(const std::uint8_t* p, bool negative) {
  const std::uint64_t unsignedWord = loadWord(p);
  const std::uint64_t signedWord = loadWord(p + 1);
  return negative ? signedWord : unsignedWord;
}

// Of a number whose first eight bytes are digits: how many digits it has,
// up to 19, and their value; a count of 0 if it is too long for an int64.
struct LongDigits {
  std::size_t count;  // as wide as an address, so that no index widens it
  std::uint64_t magnitude;
};

// Whether a magnitude of 16 to 19 digits passes int64 with its sign: above
// 2^63 - 1, or 2^63 for a negative number, which is where the magnitude less
// the sign's one has its top bit set. (A magnitude of 0 from all zeros
// after a sign passes too, a word not taken either way.)
[[gnu::always_inline]] inline bool passesInt64(std::uint64_t magnitude, bool negative) {
  return static_cast<std::int64_t>(magnitude - std::uint64_t{negative}) < 0;
}

// In words of eight digits, on any machine: one branch on the length class
// (up to 15 digits, more).
[[gnu::always_inline]] inline LongDigits longDigitsInWords(const std::uint8_t* digits, std::uint64_t d0,
                                                           bool negative) {
  constexpr LongDigits TooLong{0, 0};
  const std::uint64_t d1 = loadWord(digits + 8) ^ DigitZeros;
  const std::uint64_t bad1 = nonDigits(d1);
  if (bad1 != 0) {
    const unsigned more = static_cast<unsigned>(std::countr_zero(bad1)) / 8;
    return {8 + more, eightDigitsValue(d0) * PowersOf10[more] + leadingDigitsValue(d1, more)};
  }
  const std::uint64_t d2 = loadWord(digits + 16) ^ DigitZeros;
  const unsigned last = leadingDigits(d2);
  // 19 digits fit in 64 bits but may pass int64; 20 never fit.
  if (last > 3) return TooLong;
  const std::uint64_t magnitude =
      (eightDigitsValue(d0) * PowersOf10[8] + eightDigitsValue(d1)) * PowersOf10[last] + fewDigitsValue(d2, last);
  if (passesInt64(magnitude, negative)) return TooLong;
  return {16 + last, magnitude};
}

// The scans hand what they found to one of two functions of the caller,
// whose results they return, so that no path of them joins another and
// none of them builds a flag for the caller to test again:
//   taken(value, length, after)  an integer in [min, max], `length` bytes,
//                                followed by the blank `after`;
//   left(length, after)          anything else: a well-formed value out of
//                                the range with its length and the blank
//                                after it, or a word that is no integer (or
//                                not followed by a blank) with 0 and 0.
//
// decideInteger: what they make of the `count` digits at `digits` (0: none,
// or too many) of value `magnitude`, after a sign if `negative`, the first
// of them a zero if `zeroFirst`.
template <typename Taken, typename Left>
[[gnu::always_inline]] inline auto decideInteger(const std::uint8_t* digits, bool negative, std::size_t count,
                                                 std::uint64_t magnitude, bool zeroFirst, std::int64_t min,
                                                 std::int64_t max, Taken taken, Left left) {
  const auto length = static_cast<unsigned>(count + std::size_t{negative});
  // No digit (or too many); a leading zero, "-0" among them; no blank after
  // the word.
  if (count == 0) [[unlikely]] return left(0U, std::uint8_t{0});
  if (zeroFirst) [[unlikely]] {
    if (length != 1) return left(0U, std::uint8_t{0});
  }
  const std::uint8_t after = digits[count];
  if (!isBlankByte(after)) [[unlikely]] return left(0U, std::uint8_t{0});
  // Negated without a branch: all ones XORed, then one added.
  const std::uint64_t sign = 0 - std::uint64_t{negative};
  const auto value = static_cast<std::int64_t>((magnitude ^ sign) + std::uint64_t{negative});
  if (value < min || value > max) [[unlikely]] return left(length, after);
  return taken(value, length, after);
}

// The same as a record, for the tests that compare the scans.
inline constexpr auto TakenRecord = [](std::int64_t value, unsigned length, std::uint8_t after) {
  return QuickInteger{true, after, length, value};
};
inline constexpr auto LeftRecord = [](unsigned length, std::uint8_t after) {
  return QuickInteger{false, after, length, 0};
};

// An integer as readInt takes it, from `p` (no blank), where WordsRoom
// bytes from `p` and WordsBehind before it can be read: `-?[0-9]+` without
// leading zeros or "-0", within int64 and [min, max], followed by a blank.
// Anything else (a malformed word, a value out of range, an empty range) is
// left, for the caller's general path to report; a well-formed value out
// of the range comes with its length, so that the general path knows it for
// one without parsing it again.
//
// In words: a checker's loop runs through here twice a line, so it is
// short: a word for up to 7 digits, `Long` for more, and the checks as
// branches that well-formed data always passes.
template <LongDigits (*Long)(const std::uint8_t*, std::uint64_t, bool), typename Taken, typename Left>
[[gnu::always_inline]] inline auto scanIntegerWith(const std::uint8_t* p, std::int64_t min, std::int64_t max,
                                                   Taken taken, Left left) {
  const bool negative = p[0] == '-';
  const std::uint8_t* const digits = p + unsigned{negative};
  const std::uint64_t d0 = firstDigitWord(p, negative) ^ DigitZeros;
  const std::uint64_t bad0 = nonDigits(d0);
  std::size_t count = 0;
  std::uint64_t magnitude = 0;
  if (bad0 != 0) [[likely]] {
    const auto markBit = static_cast<unsigned>(std::countr_zero(bad0));
    count = markBit / 8;
    magnitude = digitsBeforeMark(d0, markBit);  // a count of 0 is no number
  } else {
    const LongDigits found = Long(digits, d0, negative);
    count = found.count;
    magnitude = found.magnitude;
  }
  return decideInteger(digits, negative, count, magnitude, static_cast<std::uint8_t>(d0) == 0, min, max, taken,
                       left);
}

template <LongDigits (*Long)(const std::uint8_t*, std::uint64_t, bool)>
[[gnu::always_inline]] inline QuickInteger quickIntegerWith(const std::uint8_t* p, std::int64_t min,
                                                            std::int64_t max) {
  return scanIntegerWith<Long>(p, min, max, TakenRecord, LeftRecord);
}

[[gnu::always_inline]] inline QuickInteger quickIntegerInWords(const std::uint8_t* p, std::int64_t min,
                                                               std::int64_t max) {
  return quickIntegerWith<longDigitsInWords>(p, min, max);
}

// The scan of both readers' readInt, and the bytes it reads from its start
// and before it: a buffer it scans keeps at least these readable, data or
// not.
inline constexpr std::size_t QuickIntegerRoom = WordsRoom;
inline constexpr std::size_t QuickIntegerBehind = WordsBehind;
template <typename Taken, typename Left>
[[gnu::always_inline]] inline auto scanInteger(const std::uint8_t* p, std::int64_t min, std::int64_t max, Taken taken,
                                               Left left) {
  return scanIntegerWith<longDigitsInWords>(p, min, max, taken, left);
}

// The scan's findings as a record, for the tests that compare it with its
// model.
[[gnu::always_inline]] inline QuickInteger quickInteger(const std::uint8_t* p, std::int64_t min, std::int64_t max) {
  return scanInteger(p, min, max, TakenRecord, LeftRecord);
}

}  // namespace checklib::detail

#endif  // CHECKLIB_DETAIL_QUICK_SCAN_H_

namespace checklib {

inline bool InputStream::seekEnd() {
  // Most calls meet no blank or one (the line end after a number or an
  // answer) and then the next word, in the buffer.
  if (!detail::isBlankByte(current_)) return atEnd();
  if (file_.bufferedSize() != 0) [[likely]] {
    if (const std::uint8_t next = *file_.buffered(); !detail::isBlankByte(next)) [[likely]] {
      file_.consume(1);
      current_ = next;
      return false;
    }
  }
  return seekEndOverBlanks();
}

[[gnu::always_inline]] inline std::int64_t InputStream::readInt(std::int64_t min, std::int64_t max) {
  // Most numbers lie whole in the buffer, a blank or two after the last one:
  // they are taken here, words being read past the data into the buffer's
  // padding where they reach it, and kept only if the blank after them is
  // data (which at the end of data, EndMarker the look-ahead, nothing is). A
  // buffer edge or any doubt goes to the general path, which reports what is
  // wrong from what the scan found where that is all data, and reads the
  // word once more only where it is not. The scan reads from the look-ahead (one
  // byte before buffered()), past up to two blanks, QuickIntegerRoom bytes
  // on, and QuickIntegerBehind before that.
  static_assert(reading::ByteSource::ReadBehind >= 1 + detail::QuickIntegerBehind);
  static_assert(reading::ByteSource::ReadAhead >= 1 + detail::QuickIntegerRoom);
  // The blanks are skipped by branches, each count of them a scan of its
  // own, so that the scan's loads wait for no test of a blank: its start is
  // known as soon as the buffer's place is.
  if (!detail::isBlankByte(current_)) return readIntAfterBlanks(0, min, max);
  if (!detail::isBlankByte(file_.buffered()[0])) [[likely]] return readIntAfterBlanks(1, min, max);
  return readIntAfterBlanks(2, min, max);
}

[[gnu::always_inline]] inline std::int64_t InputStream::readIntAfterBlanks(std::size_t blanks, std::int64_t min,
                                                                           std::int64_t max) {
  const auto general = [this, min, max](unsigned length, std::uint8_t) {
    return readIntInGeneral(min, max, length);
  };
  const auto taken = [this, min, max, blanks](std::int64_t value, unsigned length, std::uint8_t after) {
    // Consumed up to the blank after it, which becomes the look-ahead.
    if (!file_.consumeIfBuffered(blanks + length)) [[unlikely]] return readIntInGeneral(min, max, length);
    current_ = after;
    lastWordEnd_ = file_.position();
    return value;
  };
  return detail::scanInteger(file_.buffered() - 1 + blanks, min, max, taken, general);
}

inline void InputStream::skipBytes(std::size_t n) {
  if (n - 1 >= window().size()) return skipNothingOrFail(n);
  file_.consume(n - 1);
  advance();
}

inline void InputStream::skipBytes(std::size_t n, std::uint64_t lineEnds) {
  // The bulk paths call this between refills, with nothing consumed since
  // the last count: then the caller's count is all there is to add.
  const std::uint8_t* const start = file_.buffered() - 1;
  if (current_ == EndMarker || n - 1 > file_.bufferedSize() || countedTo_ != start || crPending_) [[unlikely]] {
    return skipCountedBytes(n, lineEnds);
  }
  lineEnds_ += lineEnds;
  countedTo_ = start + n;
  file_.consume(n - 1);
  advance();
}

namespace detail {

// What a bulk scan takes from the start of a window: bytes, and the line
// ends among them as skipBytes(n, lineEnds) takes them.
struct BulkTaken {
  std::size_t bytes = 0;
  std::uint64_t lineEnds = 0;
};

// For the bundled checker's bulk scans, which classify every byte they take
// and take no 0x1A: two streams' windows, each with one more chunk read
// after it where it held fewer than RefillBelow bytes. Those chunks are
// not searched for the end marker beforehand: the scan's own test of each
// byte does that for what it takes, and the rest is searched after it. A
// window the scan decides nothing in is thus scanned across a buffer edge,
// and a file's bytes are passed once. Not for setters: window() and
// skipBytes() are their calls, which see data only.
class BulkReading {
 public:
  static constexpr std::size_t RefillBelow = 4096;

  // `scan(first, second)` returns what it takes of each window, a
  // std::pair of BulkTaken; false if it took nothing from `first`. Until
  // the data has ended, each window is given without its last byte, so that
  // what is taken never empties a buffer: the next chunk is then read here,
  // unsearched, and not by a refill of the reads in between.
  template <typename Scan>
  static bool scanTwo(InputStream& first, InputStream& second, Scan scan) {
    readMoreIfShort(first);
    readMoreIfShort(second);
    const auto taken = scan(shownWindow(first), shownWindow(second));
    take(first, taken.first);
    take(second, taken.second);
    return taken.first.bytes != 0;
  }

 private:
  static std::span<const std::uint8_t> shownWindow(const InputStream& stream) {
    const std::span<const std::uint8_t> window = stream.window();
    if (window.empty() || stream.file_.dataEnded()) return window;
    return window.first(window.size() - 1);
  }
  static void readMoreIfShort(InputStream& stream);
  // Takes what the scan took, searching the rest; the stream is then read
  // as any other.
  static void take(InputStream& stream, BulkTaken taken);
};

}  // namespace detail

}  // namespace checklib

#endif  // CHECKLIB_DETAIL_INPUT_STREAM_INLINE_H_

#endif  // CHECKLIB_CHECKLIB_H_
// ---- checklib/random.h
// Random numbers for test generators: the same seed gives the same test on
// every platform, compiler, standard library and release of the library.
// Every value comes from the library's own generator, xoshiro256** (Blackman
// and Vigna), its four words of state filled by SplitMix64 from the seed; no
// std:: distribution is used, as those differ between standard libraries.
// The exact sequence of each call below is part of the library's promise:
// a release that changed it would change every setter's tests.
//
//   int main(int argc, char** argv) {
//     checklib::Random rng = checklib::Random::fromArguments(argc, argv);
//     const int n = static_cast<int>(rng.next(2, 100000));
//     for (auto [u, v] : rng.tree(n)) ...
//   }
//
// Header only: a generator needs no archive. A request that cannot be met
// (next(5, 1), pick() from nothing, a graph with too few edges to be
// connected) writes "checklib::Random: " and what was asked to standard error
// and ends the process with exit code 1.
#ifndef CHECKLIB_RANDOM_H_
#define CHECKLIB_RANDOM_H_

#include <bit>          // std::rotl, std::bit_width
#include <cmath>        // std::isfinite, std::nextafter in real()
#include <cstddef>      // std::size_t
#include <cstdint>      // the generator's words
#include <cstdio>       // the message of a request that cannot be met
#include <cstdlib>      // std::exit
#include <iterator>     // std::size, std::begin
#include <set>          // the values and edges already taken
#include <string_view>  // the arguments hashed by fromArguments()
#include <utility>      // std::pair, std::swap
#include <vector>       // what permutation(), distinct(), tree() and graph() return

namespace checklib {

class Random {
 public:
  // An edge between vertices numbered 1 to n.
  using Edge = std::pair<int, int>;

  // The state is four successive SplitMix64 outputs from `seed`.
  explicit Random(std::uint64_t seed) {
    for (std::uint64_t& word : state_) word = splitMix64(seed);
  }

  // Seeded from the arguments after the program's name, so that the same
  // arguments give the same test whatever the program is called: the seed is
  // the 64-bit FNV-1a hash of their bytes, each argument followed by a zero
  // byte ("1 23" and "12 3" differ).
  static Random fromArguments(int argc, const char* const* argv) {
    std::uint64_t hash = 0xcbf29ce484222325;
    for (int i = 1; i < argc; ++i) {
      for (const char c : std::string_view(argv[i])) hash = fnv1a(hash, static_cast<unsigned char>(c));
      hash = fnv1a(hash, 0);
    }
    return Random(hash);
  }

  // The next 64 bits of xoshiro256**.
  std::uint64_t bits() {
    const std::uint64_t result = std::rotl(state_[1] * 5, 7) * 9;
    const std::uint64_t t = state_[1] << 17;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = std::rotl(state_[3], 45);
    return result;
  }

  // An integer from lo to hi, both included, each equally likely: the top
  // bit_width(hi - lo) bits of bits(), drawn again while they exceed hi - lo
  // (no modulo, so no value is favoured). next(x, x) draws nothing.
  std::int64_t next(std::int64_t lo, std::int64_t hi) {
    if (lo > hi) misused("next(lo, hi) with lo > hi");
    const std::uint64_t range = static_cast<std::uint64_t>(hi) - static_cast<std::uint64_t>(lo);
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(lo) + upTo(range));
  }

  // A real number from lo up to, not including, hi (lo itself when lo ==
  // hi): lo + (hi - lo) * u for u = (bits() >> 11) / 2^53, the largest double
  // below hi where rounding would give hi. The same bits on every platform
  // whose doubles are IEEE 754 binary64 and whose compiler does not fuse the
  // multiply and the add (GCC and Clang fuse only where told to use FMA
  // instructions, e.g. by -march=native: build generators without it, or
  // with -ffp-contract=off).
  double real(double lo, double hi) {
    if (!(lo <= hi) || !std::isfinite(lo) || !std::isfinite(hi)) misused("real(lo, hi) needs finite lo <= hi");
    if (lo == hi) return lo;
    const double u = static_cast<double>(bits() >> 11) * 0x1p-53;
    double width = hi - lo;
    double x = 0;
    if (std::isfinite(width)) {
      x = lo + width * u;
    } else {
      // hi - lo beyond the largest double: halves, which are exact.
      width = hi / 2 - lo / 2;
      x = lo + width * u + width * u;
    }
    return x < hi ? x : std::nextafter(hi, lo);
  }

  // Puts the elements of a random-access container in a random order, each
  // order equally likely (Fisher-Yates from the back: element i swapped with
  // one of 0..i, i from size - 1 down to 1).
  template <typename Container>
  void shuffle(Container& items) {
    using std::swap;
    const auto size = static_cast<std::int64_t>(std::size(items));
    auto first = std::begin(items);
    for (std::int64_t i = size - 1; i > 0; --i) swap(first[i], first[next(0, i)]);
  }

  // One element of a non-empty random-access container, each equally likely.
  template <typename Container>
  auto& pick(Container& items) {
    const auto size = static_cast<std::int64_t>(std::size(items));
    if (size == 0) misused("pick() from an empty container");
    return std::begin(items)[next(0, size - 1)];
  }

  // The numbers 1 to n in a random order (shuffle() of 1, 2, ..., n).
  std::vector<int> permutation(int n) {
    if (n < 0) misused("permutation(n) with n < 0");
    std::vector<int> values(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) values[static_cast<std::size_t>(i)] = i + 1;
    shuffle(values);
    return values;
  }

  // k different integers from lo to hi, in a random order, each set of k
  // equally likely (Floyd's sampling over the offsets from lo, then
  // shuffle()). Memory grows with k, not with hi - lo.
  std::vector<std::int64_t> distinct(std::int64_t k, std::int64_t lo, std::int64_t hi) {
    if (lo > hi) misused("distinct(k, lo, hi) with lo > hi");
    const std::uint64_t range = static_cast<std::uint64_t>(hi) - static_cast<std::uint64_t>(lo);
    if (k < 0 || (k > 0 && static_cast<std::uint64_t>(k) - 1 > range)) misused("distinct(k, lo, hi) with k outside 0..hi-lo+1");
    std::vector<std::int64_t> values;
    values.reserve(static_cast<std::size_t>(k));
    std::set<std::uint64_t> taken;
    const auto count = static_cast<std::uint64_t>(k);
    for (std::uint64_t j = range - (count - 1); count != 0; ++j) {
      const std::uint64_t t = upTo(j);
      const std::uint64_t offset = taken.insert(t).second ? t : j;
      if (offset == j) taken.insert(j);
      values.push_back(static_cast<std::int64_t>(static_cast<std::uint64_t>(lo) + offset));
      if (j == range) break;
    }
    shuffle(values);
    return values;
  }

  // A tree on the vertices 1 to n (n >= 1), each of the n^(n-2) labelled
  // trees equally likely: the n - 1 edges decoded from a random Pruefer
  // sequence, then shuffle()d, each edge's ends swapped on a coin (next(0, 1)).
  std::vector<Edge> tree(int n) {
    if (n < 1) misused("tree(n) with n < 1");
    std::vector<int> code(n > 2 ? static_cast<std::size_t>(n - 2) : 0);
    for (int& v : code) v = static_cast<int>(next(1, n));
    std::vector<Edge> edges = decodePruefer(n, code);
    orderAtRandom(edges);
    return edges;
  }

  // A connected graph on the vertices 1 to n with m edges, no loops and no
  // edge twice (n - 1 <= m <= n(n-1)/2): tree(n)'s edges, then the m - n + 1
  // others drawn among the pairs not yet joined (a pair (next(1, n), next(1,
  // n)) until it is new, or, when they fill more than half of those pairs,
  // distinct() of the pairs in order), all shuffle()d, each edge's ends
  // swapped on a coin.
  std::vector<Edge> graph(int n, std::int64_t m) {
    if (n < 1) misused("graph(n, m) with n < 1");
    const std::int64_t pairs = std::int64_t{n} * (n - 1) / 2;
    if (m < n - 1 || m > pairs) misused("graph(n, m) with m outside n-1..n(n-1)/2");
    std::vector<Edge> edges = tree(n);
    std::set<Edge> joined;
    for (const Edge& e : edges) joined.insert(ordered(e));
    const std::int64_t extra = m - (n - 1);
    const std::int64_t unjoined = pairs - (n - 1);
    edges.reserve(static_cast<std::size_t>(m));
    if (2 * extra > unjoined) {
      std::vector<Edge> candidates;
      candidates.reserve(static_cast<std::size_t>(unjoined));
      for (int a = 1; a <= n; ++a) {
        for (int b = a + 1; b <= n; ++b) {
          if (joined.count({a, b}) == 0) candidates.emplace_back(a, b);
        }
      }
      // Every index is below unjoined, the number of candidates.
      for (const std::int64_t i : distinct(extra, 0, unjoined - 1)) {
        // cppcheck-suppress containerOutOfBounds
        edges.push_back(candidates[static_cast<std::size_t>(i)]);
      }
    } else {
      while (static_cast<std::int64_t>(edges.size()) < m) {
        const Edge e{static_cast<int>(next(1, n)), static_cast<int>(next(1, n))};
        if (e.first != e.second && joined.insert(ordered(e)).second) edges.push_back(e);
      }
    }
    orderAtRandom(edges);
    return edges;
  }

 private:
  static std::uint64_t splitMix64(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9e3779b97f4a7c15);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9;
    z = (z ^ (z >> 27)) * 0x94d049bb133111eb;
    return z ^ (z >> 31);
  }
  static constexpr std::uint64_t fnv1a(std::uint64_t hash, unsigned char byte) {
    return (hash ^ byte) * 0x100000001b3;
  }
  [[noreturn]] static void misused(const char* what) {
    std::fprintf(stderr, "checklib::Random: %s\n", what);
    std::exit(1);
  }

  // A value from 0 to range, each equally likely.
  std::uint64_t upTo(std::uint64_t range) {
    if (range == 0) return 0;
    const auto drop = 64 - static_cast<int>(std::bit_width(range));
    for (;;) {
      const std::uint64_t value = bits() >> drop;
      if (value <= range) return value;
    }
  }

  static Edge ordered(const Edge& e) { return e.first < e.second ? e : Edge{e.second, e.first}; }

  void orderAtRandom(std::vector<Edge>& edges) {
    shuffle(edges);
    for (Edge& e : edges) {
      if (next(0, 1) == 1) std::swap(e.first, e.second);
    }
  }

  // The tree of a Pruefer sequence over 1..n, in linear time: the smallest
  // leaf is joined to the next code value, which becomes the next leaf if it
  // is one now and smaller than the scan's position.
  static std::vector<Edge> decodePruefer(int n, const std::vector<int>& code) {
    std::vector<Edge> edges;
    edges.reserve(static_cast<std::size_t>(n - 1));
    if (n == 1) return edges;
    std::vector<int> degree(static_cast<std::size_t>(n) + 1, 1);
    for (const int v : code) ++degree[static_cast<std::size_t>(v)];
    int scan = 1;
    while (degree[static_cast<std::size_t>(scan)] != 1) ++scan;
    int leaf = scan;
    for (const int v : code) {
      edges.emplace_back(leaf, v);
      if (--degree[static_cast<std::size_t>(v)] == 1 && v < scan) {
        leaf = v;
      } else {
        ++scan;
        while (degree[static_cast<std::size_t>(scan)] != 1) ++scan;
        leaf = scan;
      }
    }
    edges.emplace_back(leaf, n);
    return edges;
  }

  std::uint64_t state_[4] = {};
};

}  // namespace checklib

#endif  // CHECKLIB_RANDOM_H_
// ---- checklib/interactor.h
// The library for interactors: programs that talk with a contestant's
// solution while it runs, and decide its verdict. An interactor calls
// startInteractor(argc, argv) first thing in main, reads the jury's files
// (inputFile, answerFile) as a checker does, reads the solution's output
// through `solution`, writes to the solution with send(), and ends with
// finish(), finishWithScore() or a failed read, as a checker does. How the
// program is called and how the verdict leaves it is the judge protocol's,
// chosen when it is built (checklib_add_interactor; see README).
//
// What the library does about the traps of talking through pipes:
//   - send() writes each message at once, with no buffer to flush; a read
//     from the solution that has to wait first gets out everything sent.
//   - Reads of the solution return as soon as what they read has come, never
//     waiting to fill a buffer.
//   - Sending never blocks: what the solution has not read yet is queued, up
//     to a bound; writing to a solution that has gone does nothing (SIGPIPE
//     never ends the interactor), and the next read reports the end.
//   - A reject exits at once, before the solution can see its input close;
//     an accept first reads what is left of the solution's output.
#ifndef CHECKLIB_INTERACTOR_H_
#define CHECKLIB_INTERACTOR_H_

#include <cstddef>      // std::size_t
#include <cstdint>      // the query counts
#include <string_view>  // names and messages


namespace checklib {

// The solution's output, read in pipe mode (see StreamInternals::openPipe)
// with the contestant output's rules: a malformed token is a presentation
// error, a value out of range a wrong answer, and the end of the output
// where a token is expected a wrong answer "line L: expected an integer,
// found the end of the solution's output (the solution may have ended or
// crashed)". With several solution processes (cms), the first one's.
extern InputStream solution;

// Start-up, first thing in main, instead of startUp(): takes the command
// line as the protocol has it, opens inputFile and answerFile (the jury's:
// their faults are a Fail, as in a checker) and the solution's pipes. From
// then on SIGPIPE never ends the process, and every way out other than a
// verdict ends as a Fail "Interactor ended without a verdict". `texts` is
// as startUp() takes it: without it, code page 866 in the classic protocol,
// UTF-8 under kattis and cms.
void startInteractor(int argc, char** argv);
void startInteractor(int argc, char** argv, TextEncoding texts);

inline constexpr std::string_view InteractorNoVerdictComment = "Interactor ended without a verdict";

// The number of solution processes talked with: 1, or with cms as many as
// the judge started; and the output of the i-th, from 0 (solutionAt(0) is
// `solution`). An index past the last is a Fail.
std::size_t solutionCount();
InputStream& solutionAt(std::size_t index);

// The most bytes sent that the solution has not read yet (beyond what its
// pipe holds) that the interactor keeps for it. A send past it waits for
// the solution to read; one that waits a second in vain is a wrong answer
// "the solution does not read its input".
inline constexpr std::size_t MaxUnreadBytes = std::size_t{4} << 20;

namespace detail {
// The bytes of one message as its parts are joined; of any length.
class Message {
 public:
  void append(std::string_view bytes);
  std::string_view view() const { return {bytes_, size_}; }
  void clear() { size_ = 0; }

 private:
  char* bytes_ = nullptr;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
};
// The message every send() builds, emptied; sendMessage() and
// recordMessage() take it as built, a LF added.
Message& newMessage();
void sendMessage(std::size_t index);
void recordMessage();
}  // namespace detail

// One line to the i-th solution: the parts joined as text() joins them, but
// of any length, and a LF; written in one write, at once.
template <typename... Parts>
void sendTo(std::size_t index, const Parts&... parts) {
  detail::Message& message = detail::newMessage();
  (textParts::append(message, parts), ...);
  detail::sendMessage(index);
}

// The same to the (first) solution.
//   send("? ", low, " ", high);
template <typename... Parts>
void send(const Parts&... parts) {
  sendTo(0, parts...);
}

// One line, joined as send() joins it, for the checker that judges after the
// interactor: written to the <output> file of the classic protocol; the
// other protocols have no such checker and drop it.
template <typename... Parts>
void recordForChecker(const Parts&... parts) {
  detail::Message& message = detail::newMessage();
  (textParts::append(message, parts), ...);
  detail::recordMessage();
}

// Multi-pass problems (kattis): the pass this run is, from 1 (1 in the
// other protocols); and the end of a pass that asks for another, which
// reads the rest of the solution's output as an accept does, writes
// `nextInput` as nextpass.in for the judge to give the next pass as its test
// input, and ends the pass as accepted with `comment`. The feedback files of
// the passes after the first are added to those of the passes before. In a
// protocol without passes it is a Fail.
std::int64_t passNumber();
[[noreturn]] void nextPass(std::string_view nextInput, const Text255& comment);
[[noreturn]] inline void nextPass(std::string_view nextInput, std::string_view comment = "next pass") {
  nextPass(nextInput, Text255(comment));
}

// A count of the solution's queries against a limit: the query past `max`
// is a wrong answer "more than MAX NAME" (`name` must outlive the limit).
//   QueryLimit guesses = queryLimit(30, "guesses");
//   ... guesses.take();
class QueryLimit {
 public:
  constexpr QueryLimit(std::int64_t max, std::string_view name) : max_(max), name_(name) {}
  void take();
  std::int64_t used() const { return used_; }

 private:
  const std::int64_t max_;
  const std::string_view name_;
  std::int64_t used_ = 0;
};
constexpr QueryLimit queryLimit(std::int64_t max, std::string_view name) { return {max, name}; }

}  // namespace checklib

#endif  // CHECKLIB_INTERACTOR_H_
// ---- checklib/validator.h
// A strict reader of one test's data, for validators: programs that check a
// test input (or a jury answer) against the format and the limits a problem
// statement sets, before any contestant's program sees it.
//
// Nothing is skipped: every byte of the data must be asked for, a space by
// readSpace(), a line end by readLineEnd(), and the run ends as valid only
// in readEnd(), at the end of the data. Every surprise (a second space, a
// tab, a CR, a byte outside 0x20 to 0x7E where a word or number is expected,
// a missing final line end, data after the last expected byte) ends the run
// as invalid, with a message that says where and what:
//   line 3, column 7: expected a space, found "\t"
// Messages are plain ASCII: a byte that is not printable is written \xHH (a
// tab, a LF and a CR as \t, \n and \r), and '"' and '\' as \" and \\.
// The end of data just after a line end is "after line L": a test of one
// line that stops short is "after line 1: expected a space, found the end
// of data".
//
// Every read of a value can name it (readInt(1, 100, "n")); the name then
// stands in its messages: "line 1, column 1: n = 0 is out of range [1,
// 100]", "expected an integer n, found ...".
//
// A call that breaks its contract (an empty range, a negative count) is the
// validator's own fault, not the test's: its message starts "validator
// error: " and it ends the run as the protocol's judge error, apart from an
// invalid test.
//
// How a verdict leaves the process (exit codes, standard error) is the
// judge protocol's, chosen when the validator is built; see README.
#ifndef CHECKLIB_VALIDATOR_H_
#define CHECKLIB_VALIDATOR_H_

#include <cstddef>      // std::size_t
#include <cstdint>      // the fixed-width integers
#include <string_view>  // words and messages
#include <vector>       // readInts()


namespace checklib {

class Validator {
 public:
  // The longest word or real number taken, whatever limit a caller of
  // readWord gives: the streams' limit, one for every reader.
  static constexpr std::size_t MaxWordLength = InputStream::MaxWordLength;

  constexpr Validator() = default;
  Validator(const Validator&) = delete;
  Validator& operator=(const Validator&) = delete;

  // The bytes readLine() takes unless told otherwise: 0x20 to 0x7E.
  static constexpr CharSet Printable = CharSet(" -~");

  // `-?[0-9]+` without leading zeros ("0" itself aside), never "-0" or "+",
  // within [min, max]. Otherwise invalid, at the number's first byte:
  // "expected an integer, found ...", with the reason where the word is an
  // integer's form but for one rule ("found "03" (leading zero)", ""+3"
  // (plus sign)", ""-0" (negative zero)"), or "integer W is out of range
  // [min, max]", an integer beyond int64 among them. An empty range is the
  // validator's fault: "validator error: readInt: empty range [5, 1]".
  [[gnu::always_inline]] inline std::int64_t readInt(std::int64_t min, std::int64_t max);
  // The same, `name` naming the value: "n = W is out of range [min, max]",
  // "expected an integer n, found ...". Not inline: the unnamed call is the
  // fast one.
  std::int64_t readInt(std::int64_t min, std::int64_t max, std::string_view name);
  // `count` integers as readInt takes them, one space between each two;
  // nothing before the first or after the last. A line end, or the end of
  // data within the line, where a space or an integer is due is "too few
  // integers on line L: expected N, found K". The messages of a named one say which, counted
  // from 1: "a[17] = W is out of range [min, max]" is the vector's 17th. A
  // negative count or an empty range (with a count above 0) is the
  // validator's fault.
  std::vector<std::int64_t> readInts(std::int64_t count, std::int64_t min, std::int64_t max,
                                     std::string_view name = {});

  // `-?(0|[1-9][0-9]*)(\.[0-9]+)?`, never a negative zero ("-0", "-0.00"),
  // within [min, max]: no exponent, no leading zeros, digits on both sides
  // of a point. The second form also needs minDecimals to maxDecimals digits
  // after the point (0 for none). Invalid otherwise, at the number's first
  // byte: "expected a real number, found ...", "expected 2 to 3 digits
  // after the point, found ..." or "real number W is out of range [min,
  // max]". A form refused for one rule says which: "found "01.5" (leading
  // zero)", ""+1.5" (plus sign)", ""-0.0" (negative zero)". Named, "x = W is
  // out of range [min, max]" and "expected a real number x, found ...".
  double readReal(double min, double max, std::string_view name = {});
  double readReal(double min, double max, std::size_t minDecimals, std::size_t maxDecimals,
                  std::string_view name = {});

  // A run of 1 to maxLength bytes 0x21 to 0x7E, valid until the next call on
  // the validator. Invalid otherwise: "expected a word, found ..." or "word
  // longer than N bytes" (named: "expected a word s, found ...", "s is longer
  // than N bytes"). A maxLength above MaxWordLength is MaxWordLength: a
  // longer word is "word longer than 16777216 bytes".
  std::string_view readWord(std::size_t maxLength, std::string_view name = {});
  // The same word, each of whose bytes must be in `chars`; otherwise invalid
  // at the first that is not: "line 1, column 3: "#" is not allowed in word
  // "ab#c"" (named: "in s = "ab#c"").
  //   in.readWord(20, CharSet("a-z0-9_"), "login")
  std::string_view readWord(std::size_t maxLength, const CharSet& chars, std::string_view name = {});
  // The rest of the line, 0 to maxLength bytes of `chars` (by default
  // Printable), then its line end (LF), which is consumed; the bytes are
  // valid until the next call on the validator. Invalid otherwise: "line
  // longer than N bytes" (named: "s is longer than N bytes"), ""\t" is not
  // allowed in line "a\tb"" (named: "in s = "a\tb""), at the byte, or
  // "expected a line end, found the end of data". A maxLength above
  // MaxWordLength is MaxWordLength.
  std::string_view readLine(std::size_t maxLength, std::string_view name = {});
  std::string_view readLine(std::size_t maxLength, const CharSet& chars, std::string_view name = {});

  // Exactly one space (0x20); exactly one line end (LF). Invalid otherwise:
  // "expected a space, found ...", "expected a line end, found ...".
  inline void readSpace();
  inline void readLineEnd();

  // Checks that the data is exhausted and ends the run as valid; invalid
  // otherwise: "expected the end of data, found ...".
  [[noreturn]] void readEnd();
  [[noreturn]] void readEnd(const Text255& comment);

  // Ends the run as invalid with `message`, for what a format cannot say (a
  // graph that is not connected, an edge given twice).
  [[noreturn]] void fail(const Text255& message);
  [[noreturn]] void fail(std::string_view message) { fail(Text255(message)); }
  [[noreturn]] void fail(const char* message) { fail(Text255(message)); }
  // fail(message) unless `condition` holds; the message is built whether or
  // not it is used:
  //   in.ensure(u != v, text("line ", in.line() - 1, ": a loop at vertex ", u));
  void ensure(bool condition, const Text255& message) {
    if (!condition) [[unlikely]] {
      fail(message);
    }
  }
  void ensure(bool condition, std::string_view message) { ensure(condition, Text255(message)); }
  void ensure(bool condition, const char* message) { ensure(condition, Text255(message)); }

  // `word` in double quotes as the validator's messages quote a word: plain
  // ASCII, '"' '\' a tab, LF and CR as \" \\ \t \n \r, any other byte
  // outside 0x20 to 0x7E as \xHH, its first 32 bytes, then "..." if it is
  // longer. For text():
  //   in.fail(text("vertex name ", Validator::quoted(name), " is given twice"))
  static Text255 quoted(std::string_view word);

  // Where the next unread byte is: its line (one more than the line ends
  // read) and its column, both from 1, in bytes.
  std::uint64_t line() const { return line_; }
  std::uint64_t column() const { return source_.offset() - lineStart_ + 1; }

 private:
  friend class ValidatorInternals;

  struct Run {
    std::string_view bytes;
    bool whole;  // false: the run goes on past the limit asked for
  };

  void startLine() {
    ++line_;
    lineStart_ = source_.offset();
  }

  // Binds the reader to an open file (the standard input), read from its
  // first byte to its physical end.
  void attach(std::intptr_t file);
  // True once the data is exhausted; reads the next chunk when the buffer is
  // consumed. A read error is the system's fault and ends the run.
  bool atEndOfData();
  // The run from the next byte on of bytes for which `inRun` holds (by
  // default a word's bytes), at most `limit` of them, consumed, by the token
  // layer's takeRun over RunSource.
  struct RunSource;
  Run takeRun(std::size_t limit);
  template <typename InRun>
  Run takeRun(std::size_t limit, InRun inRun);
  // What stands at the next byte, for a message: the end of data, the word
  // there, or the one byte.
  Text255 found();

  // readInt for what its quick path leaves: buffer edges, the end of data,
  // and every failure, decided by one scan of the run.
  std::int64_t readIntInGeneral(std::int64_t min, std::int64_t max);
  void readSeparatorInGeneral(std::uint8_t separator);
  double readRealWithin(double min, double max, std::size_t minDecimals, std::size_t maxDecimals,
                        std::string_view name);
  std::string_view readWordOf(std::size_t maxLength, const CharSet* chars, std::string_view name);
  // What readInts or a named readInt is reading, for the messages of the
  // general paths, which alone read it: the value's name ("" for none), and
  // in readInts its element (from 1) and the count (0 outside readInts).
  struct Reading {
    std::string_view name;
    std::size_t element;
    std::size_t count;
  };
  // The integer's name in a message: "n", "a[3]", or empty.
  Text255 integerName() const;
  // Whether the next byte is a line end, or the end of data within a line,
  // where readInts still owes integers: "too few integers".
  bool tooFewHere();
  [[noreturn]] void tooFewIntegers() const;
  // Ends the run as invalid with "line L, column C: " and `what`, for a
  // position taken before the offending bytes were consumed.
  struct Position {
    std::uint64_t line;
    std::uint64_t column;
  };
  Position position() const { return {line_, column()}; }
  [[noreturn]] void invalidAt(Position at, const Text255& what) const;
  [[noreturn]] void expected(Position at, std::string_view what);
  // For a run that is not the `what` sought: the run quoted, and the reason
  // in parentheses if there is one; or what stands there when the run is
  // empty.
  [[noreturn]] void malformed(Position at, std::string_view what, const Run& run, std::string_view reason = {});
  [[noreturn]] void integerOutOfRange(Position at, std::string_view word, std::int64_t min, std::int64_t max) const;
  // Each byte of `bytes`, read from `at` on, must be in `chars`; `kind`
  // ("word", "line") and `name` name them in the message.
  void checkBytes(Position at, std::string_view bytes, const CharSet& chars, std::string_view kind,
                  std::string_view name) const;
  // Room for `size` integers of readInts(count, ...): false when memory runs
  // out.
  bool holdInts(std::size_t size, std::size_t count);

  std::uint64_t line_ = 1;
  std::uint64_t lineStart_ = 0;  // the file offset of the line's first byte
  // A run that crosses a buffer edge, copied.
  std::uint8_t* word_ = nullptr;
  std::size_t wordCapacity_ = 0;
  // The integers of readInts(), before they are handed out.
  std::int64_t* ints_ = nullptr;
  std::size_t intsCapacity_ = 0;
  Reading reading_{};
  // Last, its buffer at the end of the object, where the address sanitizer
  // sees a scan that reads past the padding.
  reading::ByteSource source_;
};

// Installs the system's platform over the process's arguments, opens
// standard input (the test, as judges call validators) and returns the
// validator that reads it. From then on every way out of the process other
// than readEnd() or fail() (a return from main, exit(), an uncaught
// exception) ends as a failure "Validator ended without a verdict": no
// validator passes a test by mistake. A standard input that cannot be read
// (a directory, a terminal, a closed descriptor) ends the run at once as a
// failure too. Call once, first thing in main.
Validator& startValidator(int argc, char** argv);

}  // namespace checklib

// The bodies of the reads that must be inline to be fast.
// ---- checklib/detail/validator_inline.h
// The bodies of the Validator's reads that run for every number and
// separator of a test: inline, so that they are compiled into the validator
// with its constant ranges, and kept here so that validator.h shows the
// calls and their contracts only. Included by validator.h, at its end.
#ifndef CHECKLIB_DETAIL_VALIDATOR_INLINE_H_
#define CHECKLIB_DETAIL_VALIDATOR_INLINE_H_

#include <cstdint>  // the fixed-width integers


namespace checklib {

[[gnu::always_inline]] inline std::int64_t Validator::readInt(std::int64_t min, std::int64_t max) {
  // A number whole in the buffer and followed there by a blank is taken
  // straight from it; the byte after the data is the byte source's sentinel,
  // neither a digit nor a blank, so the scan never takes bytes that are not
  // data. A buffer edge, the end of data or any doubt goes to the general
  // path, which reports what is wrong.
  static_assert(reading::ByteSource::ReadBehind >= detail::QuickIntegerBehind &&
                reading::ByteSource::ReadAhead >= detail::QuickIntegerRoom);
  const auto general = [this, min, max](unsigned, std::uint8_t) { return readIntInGeneral(min, max); };
  const auto taken = [this](std::int64_t value, unsigned length, std::uint8_t) {
    source_.consume(length);
    return value;
  };
  return detail::scanInteger(source_.buffered(), min, max, taken, general);
}

inline void Validator::readSpace() {
  // The sentinel after the data is no space: at the end of the buffer the
  // test fails and the general path refills.
  if (*source_.buffered() == ' ') [[likely]] {
    source_.consume(1);
    return;
  }
  readSeparatorInGeneral(' ');
}

inline void Validator::readLineEnd() {
  if (*source_.buffered() == '\n') [[likely]] {
    source_.consume(1);
    startLine();
    return;
  }
  readSeparatorInGeneral('\n');
}

}  // namespace checklib

#endif  // CHECKLIB_DETAIL_VALIDATOR_INLINE_H_

#endif  // CHECKLIB_VALIDATOR_H_
// ---- platform/platform.h
// The services the verdict library needs from the system: a console with
// colours and a tone, text files to read and one to write, the command line
// and process exit.
//
// The interface is abstract so that tests can install a fake that keeps files
// in memory, records the console and injects faults. It reports and never
// decides: every file call returns a status and only the library turns a bad
// one into a verdict. It takes plain bytes and knows nothing of the library.
#ifndef CHECKLIB_PLATFORM_PLATFORM_H_
#define CHECKLIB_PLATFORM_PLATFORM_H_

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>


namespace checklib::platform {

enum class IoStatus : int { Ok = 0, Error = 1 };

// Why a file could not be opened for reading, as far as the system says.
enum class OpenStatus : int {
  Ok = 0,
  // No such file, or a folder on its path is missing.
  Absent = 1,
  // The name leads nowhere readable: a directory, no permission, a loop of
  // links, a name too long for the system, a name the system refuses.
  Unusable = 2,
  // The system failed: out of descriptors or memory, an I/O error.
  SystemFault = 3,
};

// What a name given to createForWriting may lead to.
enum class CreateRule : int {
  // Whatever it leads to, through links: a file, a device, a FIFO that is
  // being read (a pipe the caller set up).
  FollowLinks = 0,
  // Only a regular file that is the last component's own entry: a link
  // there, dangling or not, a directory, a FIFO or a device is an Error,
  // and nothing the entry leads to is created or changed. Such a file is
  // written whole and closed at once: where the system allows, one that
  // held bytes is cut to what was written as it is closed, not emptied now.
  RegularEntryOnly = 1,
};

// Wide enough for a descriptor or a system handle.
using FileHandle = std::intptr_t;

// How a write to a pipe that must never block went.
enum class SendStatus : int {
  Ok = 0,          // `sent` bytes were taken, possibly fewer than given
  Full = 1,        // the pipe takes nothing now; nothing was sent
  ReaderGone = 2,  // nothing reads the pipe any more (EPIPE)
  Error = 3,
};

// Which of the pipes waited for is ready: data (or its end) to read, room to
// write (or a reader gone, which the next send reports).
struct PipeReadiness {
  bool readable = false;
  bool writable = false;
};

// The handle that stands for no pipe in waitForPipes.
inline constexpr std::intptr_t NoPipe = -1;

// Where the program's own writes to its standard output and standard error
// (printf, std::cout, fprintf(stderr)) go once keepStandardStreams has taken
// those streams for the interface.
enum class StrayWrites : int {
  // The standard output's to the standard error; the standard error's stay.
  ToStandardError = 0,
  // Both discarded.
  Nowhere = 1,
};

// The colours the library shows, by their numbers in the 16-colour PC text
// palette (which a Windows console takes as its text attribute).
enum class ConsoleColor : int { Normal = 7, LightGreen = 10, LightCyan = 11, LightRed = 12 };

class Platform {
 public:
  // Console. Text is code page 866 bytes; every byte, control bytes included,
  // is shown as a character.
  virtual void setConsoleColor(ConsoleColor color) = 0;
  virtual void writeConsole(std::string_view text) = 0;
  virtual void writeConsoleLineEnd() = 0;
  virtual void soundTone() = 0;
  // With Utf8, later text is taken as UTF-8: valid sequences are shown as
  // they are, C0 controls and 0x7F as in code page 866, C1 controls, U+2028,
  // U+2029 and invalid bytes as U+FFFD. A platform that cannot show UTF-8
  // keeps to code page 866.
  virtual void setConsoleEncoding(TextEncoding encoding) { static_cast<void>(encoding); }
  // Text already as the console shows UTF-8 (valid UTF-8 with no control
  // character, as a caller rendered it), written as it is.
  virtual void writeConsoleShown(std::string_view text) { writeConsole(text); }

  // Reading. `name` is used whole. A name that is not a readable file (a
  // directory included) fails to open, with the cause. readChunk fills at
  // most into.size() bytes and reports got == 0 at the physical end of the
  // file.
  virtual OpenStatus openForReading(std::string_view name, FileHandle& file) = 0;
  virtual IoStatus readChunk(FileHandle file, std::span<std::uint8_t> into,
                             std::size_t& got) = 0;
  virtual void closeForReading(FileHandle file) = 0;
  // The standard input, opened for reading as a named file is, with the same
  // checks: a terminal or a directory is Unusable, a closed one Absent. It is
  // read in binary and closed with closeForReading.
  virtual OpenStatus openStandardInput(FileHandle& file) = 0;

  // Writing: create or truncate, write, close. Each returns its own status.
  // createForWriting never truncates a file that this process has opened for
  // reading or protected, however it is named (another path, a symbolic or a
  // hard link): that is an Error, and not a byte of the file changes. Nor
  // does it ever wait: a FIFO that no one reads is an Error at once.
  virtual IoStatus createForWriting(std::string_view name, CreateRule rule, FileHandle& file) = 0;
  // Protects the file that `name` leads to now, if any, as if it had been
  // opened for reading: for files that are to be read but may not be opened
  // yet when a result is written. When the system cannot tell which file
  // that is (for any cause but its absence), createForWriting from then on
  // refuses, unopened, every existing file that is not empty, unless it
  // created that file itself.
  virtual void protectFromWriting(std::string_view name) = 0;
  // Opens a file that stands as a regular file of its own entry (no link)
  // to write at its end, for writeBytes and closeWritten; an Error for any
  // other entry, an absent file, or one that createForWriting would not
  // truncate. The default has no such files.
  virtual IoStatus openForAppending(std::string_view name, FileHandle& file) {
    static_cast<void>(name);
    static_cast<void>(file);
    return IoStatus::Error;
  }
  virtual IoStatus writeBytes(FileHandle file, std::string_view bytes) = 0;
  virtual IoStatus closeWritten(FileHandle file) = 0;
  // Removes the file `name` names, when it is one that createForWriting
  // created or truncated in this run: a report taken back. Anything else,
  // a link to such a file included, is kept, and that is an Error.
  virtual IoStatus removeCreated(std::string_view name) = 0;
  // Writes the bytes to the standard output as they are, at once.
  virtual IoStatus writeStandardOutput(std::string_view bytes) = 0;
  // Keeps the standard output and the standard error for this interface
  // (writeStandardOutput, the console, openStandardOutputForSending) and
  // points the process's own standard output and error where `strays` says,
  // so that nothing else the program writes there reaches what a judge reads
  // from them. Call once, before anything is written there. Error when the
  // system refused: the interface's writes may then still meet the
  // program's. The default, for a platform whose streams are its own, does
  // nothing.
  virtual IoStatus keepStandardStreams(StrayWrites strays) {
    static_cast<void>(strays);
    return IoStatus::Ok;
  }

  // Pipes to another program, for interactors. The defaults report that the
  // system has none.
  // The standard output, as a pipe sendSome writes to.
  virtual OpenStatus openStandardOutputForSending(FileHandle& file) {
    static_cast<void>(file);
    return OpenStatus::Unusable;
  }
  // A named pipe (FIFO), opened for reading or for writing; the open waits
  // for the other side's, as a FIFO's does.
  virtual OpenStatus openFifo(std::string_view name, bool forWriting, FileHandle& file) {
    static_cast<void>(name);
    static_cast<void>(forWriting);
    static_cast<void>(file);
    return OpenStatus::Unusable;
  }
  // Writes what the pipe takes now, never waiting for room.
  virtual SendStatus sendSome(FileHandle file, std::string_view bytes, std::size_t& sent) {
    static_cast<void>(file);
    static_cast<void>(bytes);
    sent = 0;
    return SendStatus::Error;
  }
  // Waits until `reading` has data or its end, or `writing` has room or lost
  // its reader, or `timeoutMilliseconds` pass (negative: no limit). Either
  // handle may be NoPipe.
  virtual PipeReadiness waitForPipes(FileHandle reading, FileHandle writing, int timeoutMilliseconds) {
    static_cast<void>(reading);
    static_cast<void>(writing);
    static_cast<void>(timeoutMilliseconds);
    return {true, true};
  }
  // Milliseconds of wall time from a fixed point, never going back.
  virtual std::uint64_t steadyMilliseconds() { return 0; }

  // Command line: arguments 1 to argumentCount(), the program name excluded.
  // argument(n) is what the file calls above take; argumentShown(n) is the
  // same argument as code page 866 text, for messages that quote it.
  virtual int argumentCount() = 0;
  // False for the system's platform until startPlatform has given it the
  // process's command line.
  virtual bool hasCommandLine() { return true; }
  virtual std::string_view argument(int n) = 0;
  virtual std::string_view argumentShown(int n) { return argument(n); }

  // Ends the process; console text still buffered is delivered first.
  [[noreturn]] virtual void exitProcess(int code) = 0;

 protected:
  // Never deleted through the interface. Not virtual, so that the system's
  // platform, a global, has nothing to run at exit.
  ~Platform() = default;
};

// Ends the process through the installed platform. A call through the
// interface is not known to the compiler never to return; this one is.
[[noreturn]] void exitProcess(int code);

// Installs the system's platform over this process's arguments and prepares
// the console. Call once, first thing in main, on every system.
void startPlatform(int argc, char** argv);

// The former name of startPlatform.
[[deprecated("use checklib::platform::startPlatform")]] inline void startPosixPlatform(int argc, char** argv) {
  startPlatform(argc, argv);
}

// Has `handler` run when the process ends through quick_exit, where the C
// runtime has quick_exit at all. Call once.
void callAtQuickExit(void (*handler)());
// Makes `handler` the terminate handler (std::set_terminate) where the
// program can call std::terminate at all: a static program that links no
// exception runtime cannot, and does not get that runtime for this alone.
void callOnTerminate(void (*handler)());

// Flushes the C standard streams, and the C++ ones where the program uses
// them, so that what a checker printed or logged is not lost when the
// process ends without running destructors. Every platform's exitProcess
// calls it.
void flushStandardStreams();

// Whether `c` separates the folders of a path on this system: "/", and on
// Windows "\" too.
bool isPathSeparator(char c);

}  // namespace checklib::platform

#endif  // CHECKLIB_PLATFORM_PLATFORM_H_
// ---- platform/platform.cc
// The code of the platform that is the same on every system, beside the
// guarded file calls of system_platform.h: the installed platform, the start
// of the system's own, and the exit through the installed one.
#include <cstdlib>

// ---- platform/platform_internal.h
// Which platform the library runs on: the system's own, or one a test
// installed in its place. The library's own code and its tests reach the
// platform through here; a checker never does, so this is not installed.
#ifndef CHECKLIB_PLATFORM_PLATFORM_INTERNAL_H_
#define CHECKLIB_PLATFORM_PLATFORM_INTERNAL_H_


namespace checklib::platform {

namespace detail {
// Defined by the system's platform file, pointing at its own platform.
extern Platform* installedPlatform;
}  // namespace detail

// The installed platform: the system's own unless a test installed another.
// Inline: the library asks for it at every step of a run.
inline Platform& platform() { return *detail::installedPlatform; }
void installPlatform(Platform& replacement);

}  // namespace checklib::platform

#endif  // CHECKLIB_PLATFORM_PLATFORM_INTERNAL_H_
// ---- platform/system_platform.h
// The part of a platform that every system shares, written once over the
// few calls that each system implements (platform_posix.cc,
// platform_win32.cc, and the tests' fake, whose system is memory); the rest
// of the shared code is in platform.cc, the rule itself in write_guard.cc.
//
// The system opens, looks up and reports which file it found; the shared
// code keeps the write guard and lets it decide. A create runs in the order
// that keeps a file read safe: open without truncating, identify what was
// opened, close it untouched if the guard refuses it, else truncate it.
// Internal: never installed.
#ifndef CHECKLIB_PLATFORM_SYSTEM_PLATFORM_H_
#define CHECKLIB_PLATFORM_SYSTEM_PLATFORM_H_

#include <optional>
#include <string_view>

// ---- platform/write_guard.h
// The rule that keeps the files a run reads: a file that the run has opened
// for reading or protected is never truncated for writing, whatever name
// leads to it (another path, a symbolic or a hard link); and once a file to
// protect could not be identified, no existing file that holds bytes and that
// the run did not create itself is opened for writing at all.
//
// It decides over what a system reports (which file a handle or a name leads
// to, whether it holds bytes) and calls no system itself, so every system's
// platform and the tests' fake keep files by this one rule. Internal: never
// installed.
#ifndef CHECKLIB_PLATFORM_WRITE_GUARD_H_
#define CHECKLIB_PLATFORM_WRITE_GUARD_H_

#include <array>
#include <cstddef>
#include <cstdint>


namespace checklib::platform {

// Which file a handle or a name leads to, for as long as the file exists: the
// device and inode on POSIX, the volume serial number and file ID on Windows.
struct FileIdentity {
  std::uint64_t volume = 0;
  std::uint64_t file = 0;
  friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

// What a look-up found at a name, without opening it for reading or writing.
struct FoundFile {
  // Ok: a file stands there. Absent: none, nor anything that keeps bytes (a
  // pipe, a device). Otherwise why the system cannot tell.
  OpenStatus status = OpenStatus::Absent;
  FileIdentity identity{};  // with Ok
  bool empty = true;        // with Ok: the file holds no byte
};

class WriteGuard {
 public:
  // Rows for the files a run opens for reading or protects, one a call: the
  // classic protocol takes six for its three files when a result file is
  // named, a checker of one's own more. Past this many, every file counts as
  // read.
  static constexpr std::size_t ReadTableSize = 16;
  // Files a run creates: a report and its second attempt, a few feedback
  // files. Past this many, a file counts as not created by the run.
  static constexpr std::size_t CreatedTableSize = 8;

  constexpr WriteGuard() = default;

  // A file the run opened for reading. Inline: every run opens its files
  // through here.
  void rememberRead(const FileIdentity& file) {
    if (readCount_ < read_.size()) [[likely]] {
      read_[readCount_] = file;
    }
    ++readCount_;  // past the table's size, every file counts as read
  }
  // A file to protect, as its look-up found it: one that is absent needs no
  // keeping, one that cannot be identified makes mayOpen strict.
  void protect(const FoundFile& found);

  // Whether a create must look its name up before it opens it and pass what
  // it found to mayOpen; without a file that could not be identified, every
  // name may be opened and no look-up is made.
  bool looksUpBeforeCreating() const { return unidentified_; }
  bool mayOpen(const FoundFile& found) const;
  // Whether a create may truncate and write the file it has opened.
  bool mayTruncate(const FileIdentity& opened) const { return !wasRead(opened); }
  // A file the run created for writing: it may truncate it again (a second
  // attempt at a report) even when mayOpen is strict.
  void rememberCreated(const FileIdentity& file);
  // Whether the run created (or truncated) the file: only such a file may be
  // taken back.
  bool wasCreated(const FileIdentity& file) const;

 private:
  bool wasRead(const FileIdentity& file) const;

  // The first ReadTableSize files read; readCount_ goes on counting past it.
  std::array<FileIdentity, ReadTableSize> read_{};
  std::size_t readCount_ = 0;
  // A file to protect whose name led to no file the system would name.
  bool unidentified_ = false;
  std::array<FileIdentity, CreatedTableSize> created_{};
  std::size_t createdCount_ = 0;
};

}  // namespace checklib::platform

#endif  // CHECKLIB_PLATFORM_WRITE_GUARD_H_

namespace checklib::platform {

// Why a name is looked up.
enum class LookUp : int {
  // To protect the file it leads to.
  ToProtect = 0,
  // Before a create opens it: the look-up must not disturb what the create
  // will find there.
  BeforeCreating = 1,
};

// What a system opened for writing, before it changed any byte.
struct OpenedForWriting {
  // None where the system knows no identity: a pipe or a device on Windows,
  // which keeps no bytes to protect.
  std::optional<FileIdentity> identity;
  // Holds bytes that a create drops: a file that is not empty; an empty
  // one, a pipe or a device has none, and is written as it is.
  bool truncatable = false;
  // A regular file, whose writes never wait, whatever the flags it was
  // opened with; a pipe or a device is made to wait for its reader.
  bool regularFile = false;
  // Truncatable, and opened as CreateRule::RegularEntryOnly: written whole
  // and closed at once, so it may be cut at its close instead.
  bool wholeEntry = false;
  // The bytes such a file held: more bytes written leave nothing to cut.
  std::uint64_t heldBytes = 0;
};

// The file calls of Platform, over these of `System` (its own class, which
// derives from this one):
//
//   // As openForReading and openStandardInput, reporting the identity of the
//   // file opened where the system knows one.
//   OpenStatus systemOpenForReading(std::string_view name, FileHandle& file,
//                                   std::optional<FileIdentity>& identity);
//   OpenStatus systemOpenStandardInput(FileHandle& file, std::optional<FileIdentity>& identity);
//   // What `name` leads to now, opening it neither for reading nor for writing.
//   FoundFile systemLookUp(std::string_view name, LookUp purpose);
//   // Opens `name` for writing as `rule` allows, creating the file if it is
//   // absent but changing no byte of one that is there, and never waiting.
//   // On Error nothing is left open.
//   IoStatus systemOpenForWriting(std::string_view name, CreateRule rule, FileHandle& file,
//                                 OpenedForWriting& opened);
//   // Readies what systemOpenForWriting opened to be written from its start:
//   // drops its bytes where it is truncatable. On Error the caller closes it.
//   IoStatus systemStartWriting(FileHandle file, const OpenedForWriting& opened);
//   // Opens the regular file that `name` itself names (no link), which must
//   // be there, to write at its end, reporting its identity; never waiting.
//   IoStatus systemOpenForAppending(std::string_view name, FileHandle& file,
//                                   std::optional<FileIdentity>& identity);
//   // Removes the regular file that `name` itself names (never what a link
//   // leads to) if mayRemove(its identity) holds; Error otherwise. The entry
//   // is identified and removed as one step, as far as the system allows.
//   template <class MayRemove>
//   IoStatus systemRemoveFile(std::string_view name, MayRemove mayRemove);
//
// A template rather than virtual calls: each system's copy is compiled with
// that system's own flags (the product's are without RTTI, the fake's with),
// and no call is made through a table.
template <class System>
class SystemPlatform : public Platform {
 public:
  OpenStatus openForReading(std::string_view name, FileHandle& file) final {
    std::optional<FileIdentity> identity;
    const OpenStatus status = system().systemOpenForReading(name, file, identity);
    if (status == OpenStatus::Ok && identity) guard_.rememberRead(*identity);
    return status;
  }

  OpenStatus openStandardInput(FileHandle& file) final {
    std::optional<FileIdentity> identity;
    const OpenStatus status = system().systemOpenStandardInput(file, identity);
    if (status == OpenStatus::Ok && identity) guard_.rememberRead(*identity);
    return status;
  }

  void protectFromWriting(std::string_view name) final {
    guard_.protect(system().systemLookUp(name, LookUp::ToProtect));
  }

  IoStatus createForWriting(std::string_view name, CreateRule rule, FileHandle& file) final {
    if (guard_.looksUpBeforeCreating() &&
        !guard_.mayOpen(system().systemLookUp(name, LookUp::BeforeCreating))) {
      return IoStatus::Error;
    }
    // Opened without truncation: what the name leads to is known only once
    // it is open, and a file read by this run must keep every byte.
    FileHandle opened = 0;
    OpenedForWriting facts;
    if (system().systemOpenForWriting(name, rule, opened, facts) != IoStatus::Ok) return IoStatus::Error;
    const bool mayWrite = !facts.identity || guard_.mayTruncate(*facts.identity);
    if (!mayWrite || system().systemStartWriting(opened, facts) != IoStatus::Ok) {
      // Nothing was written: how the close went tells nothing more.
      static_cast<void>(system().closeWritten(opened));
      return IoStatus::Error;
    }
    if (facts.identity) guard_.rememberCreated(*facts.identity);
    file = opened;
    return IoStatus::Ok;
  }

  // Where the file is one the guard lets be written.
  IoStatus openForAppending(std::string_view name, FileHandle& file) final {
    FileHandle opened = 0;
    std::optional<FileIdentity> identity;
    if (system().systemOpenForAppending(name, opened, identity) != IoStatus::Ok) return IoStatus::Error;
    if (!identity || !guard_.mayTruncate(*identity)) {
      static_cast<void>(system().closeWritten(opened));
      return IoStatus::Error;
    }
    file = opened;
    return IoStatus::Ok;
  }

  IoStatus removeCreated(std::string_view name) final {
    return system().systemRemoveFile(name, [this](const FileIdentity& file) { return guard_.wasCreated(file); });
  }

 protected:
  constexpr SystemPlatform() = default;
  ~SystemPlatform() = default;

 private:
  System& system() { return static_cast<System&>(*this); }

  WriteGuard guard_;
};

// Defined by the system's platform file: readies its own platform over the
// process's arguments (or, where they are not what the system gives, over
// its own command line) and returns it.
Platform& startSystemPlatform(int argc, char** argv);

}  // namespace checklib::platform

#endif  // CHECKLIB_PLATFORM_SYSTEM_PLATFORM_H_

namespace checklib::platform {

void installPlatform(Platform& replacement) { detail::installedPlatform = &replacement; }

void startPlatform(int argc, char** argv) { detail::installedPlatform = &startSystemPlatform(argc, argv); }

void exitProcess(int code) {
  detail::installedPlatform->exitProcess(code);
  std::_Exit(code);  // only if a replacement broke its promise
}

}  // namespace checklib::platform
// ---- platform/write_guard.cc

namespace checklib::platform {

void WriteGuard::protect(const FoundFile& found) {
  if (found.status == OpenStatus::Ok) {
    rememberRead(found.identity);
  } else if (found.status != OpenStatus::Absent) {
    unidentified_ = true;  // a loop of links, a name too long, no permission on the way
  }
}

// With a file to protect that could not be identified, the file to write
// may be that file: one that holds bytes, and that this run has not created
// itself, is not even opened. A new or empty file loses nothing.
bool WriteGuard::mayOpen(const FoundFile& found) const {
  if (!unidentified_) return true;
  if (found.status != OpenStatus::Ok) return found.status == OpenStatus::Absent;
  return found.empty || wasCreated(found.identity);
}

void WriteGuard::rememberCreated(const FileIdentity& file) {
  if (createdCount_ < created_.size()) created_[createdCount_++] = file;
}

bool WriteGuard::wasRead(const FileIdentity& file) const {
  if (readCount_ > read_.size()) return true;
  for (std::size_t i = 0; i < readCount_; ++i) {
    if (read_[i] == file) return true;
  }
  return false;
}

// Past the table's size a file counts as not created here: it is kept.
bool WriteGuard::wasCreated(const FileIdentity& file) const {
  for (std::size_t i = 0; i < createdCount_; ++i) {
    if (created_[i] == file) return true;
  }
  return false;
}

}  // namespace checklib::platform
#if defined(_WIN32)
// ---- platform/platform_win32.cc
// The platform on Windows. Every Win32 call and every GetLastError of the
// program lives here; the text work it needs is in win32_text.cc.
//
// Files go through CreateFileW, ReadFile and WriteFile, never the C
// runtime's descriptors, so names are UTF-16 and no text mode translates a
// byte. The console is standard error: the bytes of Linux when it is a pipe
// or a file, UTF-16 text and colour attributes when it is a console. The C
// runtime's descriptors 1 and 2 are touched only to point them away from
// the standard streams a protocol keeps (keepStandardStreams).
//
// The two settings are for <windows.h> alone: taken back after it, so that
// a program that has the library in its own file (the single header) keeps
// the macros it had.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#define CHECKLIB_SET_WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#define CHECKLIB_SET_NOMINMAX
#endif
#include <windows.h>
#include <fcntl.h>
#include <io.h>
#include <shellapi.h>
#ifdef CHECKLIB_SET_WIN32_LEAN_AND_MEAN
#undef WIN32_LEAN_AND_MEAN
#undef CHECKLIB_SET_WIN32_LEAN_AND_MEAN
#endif
#ifdef CHECKLIB_SET_NOMINMAX
#undef NOMINMAX
#undef CHECKLIB_SET_NOMINMAX
#endif

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <optional>
#include <string_view>

// ---- platform/win32_text.h
// The Windows platform's text work, apart from its system calls so that tests
// on any system can check it: command-line arguments from UTF-16 to the
// bytes the file calls take and back, the code page 866 text that messages
// quote, and what goes to standard error, whether it is a console (UTF-16
// text and colour attributes) or not (the same UTF-8 bytes as on Linux).
#ifndef CHECKLIB_PLATFORM_WIN32_TEXT_H_
#define CHECKLIB_PLATFORM_WIN32_TEXT_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace checklib::platform::win32 {

// UTF-16 as UTF-8, where a lone surrogate, which no UTF-8 text holds, is
// encoded as if it were a character: every name the system can pass comes
// back unchanged through toUtf16. `out` must hold 3 bytes per unit; returns
// the bytes written.
std::size_t toUtf8(std::u16string_view in, char* out);
// The inverse of toUtf8; a byte that starts no sequence stands for U+FFFD.
// `out` must hold one unit per byte; returns the units written.
std::size_t toUtf16(std::string_view in, char16_t* out);
// UTF-16 as code page 866, '?' for each character it lacks (a surrogate pair
// is one character). `out` must hold one byte per unit; returns the bytes.
std::size_t toCp866(std::u16string_view in, char* out);

// The system calls behind standard error.
class ConsoleSink {
 public:
  virtual void sendBytes(std::string_view bytes) = 0;        // WriteFile
  virtual void sendText(std::u16string_view text) = 0;       // WriteConsoleW
  virtual void sendAttributes(std::uint16_t attributes) = 0;  // SetConsoleTextAttribute

 protected:
  ~ConsoleSink() = default;
};

// Standard error as the verdict library drives it. Not a console: code page
// 866 shown as UTF-8, LF line ends, no colour and no tone, exactly the bytes
// of Linux. A console: the same characters as UTF-16, CR LF line ends, the
// palette's colours on the background the console had, BEL for the tone,
// and the attributes it had at start restored before the end. Text is held
// until flush() or a colour change, so that a run costs few system calls.
class ConsoleWriter {
 public:
  constexpr ConsoleWriter() = default;
  ConsoleWriter(const ConsoleWriter&) = delete;
  ConsoleWriter& operator=(const ConsoleWriter&) = delete;

  // `sink` must outlive the writer's use.
  void start(ConsoleSink& sink, bool isConsole, std::uint16_t startAttributes);

  void setColor(int color);
  // With `utf8`, later text is taken as UTF-8 and shown as the POSIX console
  // shows it (see renderUtf8Console); else as code page 866.
  void setUtf8(bool utf8) { utf8_ = utf8; }
  void write(std::string_view text);
  void lineEnd();
  void tone();
  // Delivers what is held; on a console, restores the start attributes.
  void flush();

 private:
  void appendBytes(std::string_view bytes);
  void appendText(std::u16string_view text);
  // One piece of valid UTF-8, as bytes or as UTF-16 text.
  void appendUtf8(std::string_view piece);
  void flushText();

  ConsoleSink* sink_ = nullptr;
  bool isConsole_ = false;
  bool utf8_ = false;
  std::uint16_t startAttributes_ = 7;
  std::uint16_t attributes_ = 7;  // what the console shows now
  std::size_t bytesSize_ = 0;
  std::array<char, 4096> bytes_{};
  std::size_t textSize_ = 0;
  std::array<char16_t, 2048> text_{};
};

}  // namespace checklib::platform::win32

#endif  // CHECKLIB_PLATFORM_WIN32_TEXT_H_

namespace checklib::platform {
namespace {

// Large enough for any path Windows accepts (32767 units) and its prefix.
constexpr std::size_t WideNameSize = 32768 + 8;

HANDLE toHandle(FileHandle file) { return reinterpret_cast<HANDLE>(file); }
FileHandle fromHandle(HANDLE handle) { return reinterpret_cast<FileHandle>(handle); }

// `name` as a NUL-terminated UTF-16 path. Paths as long as MAX_PATH and over
// are made absolute and given the \\?\ prefix, which lifts that limit, so a
// name of any length is used whole. False for a name the system could not
// open anyway: one holding a NUL (cut there, it would name another file) or
// one longer than any path.
bool toWidePath(std::string_view name, std::array<wchar_t, WideNameSize>& path) {
  static_assert(sizeof(wchar_t) == sizeof(char16_t));
  if (name.find('\0') != std::string_view::npos || name.size() >= 32767) return false;
  std::array<char16_t, 32767> wide;
  const std::size_t length = win32::toUtf16(name, wide.data());
  wide[length] = u'\0';
  auto* const asWide = reinterpret_cast<const wchar_t*>(wide.data());
  const bool prefixed = length >= 4 && (std::memcmp(wide.data(), u"\\\\?\\", 8) == 0 ||
                                        std::memcmp(wide.data(), u"\\\\.\\", 8) == 0);
  if (length < MAX_PATH - 12 || prefixed) {
    std::memcpy(path.data(), asWide, (length + 1) * sizeof(wchar_t));
    return true;
  }
  std::array<wchar_t, WideNameSize> full;
  const DWORD fullLength = GetFullPathNameW(asWide, static_cast<DWORD>(full.size()), full.data(), nullptr);
  constexpr std::size_t PrefixRoom = 8;  // \\?\UNC\ at most
  if (fullLength == 0 || fullLength + PrefixRoom >= path.size()) return false;
  const std::wstring_view absolute(full.data(), fullLength);
  // \\server\share\... becomes \\?\UNC\server\share\..., C:\... becomes \\?\C:\...
  const bool unc = absolute.starts_with(L"\\\\");
  const std::wstring_view prefix = unc ? L"\\\\?\\UNC" : L"\\\\?\\";
  const std::wstring_view rest = unc ? absolute.substr(1) : absolute;
  std::memcpy(path.data(), prefix.data(), prefix.size() * sizeof(wchar_t));
  std::memcpy(path.data() + prefix.size(), rest.data(), rest.size() * sizeof(wchar_t));
  path[prefix.size() + rest.size()] = L'\0';
  return true;
}

// Running out of handles or memory, or a device failing, is the system's
// failure; every other cause lies in the name.
OpenStatus openFailure(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND: return OpenStatus::Absent;
    case ERROR_TOO_MANY_OPEN_FILES:
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
    case ERROR_NO_SYSTEM_RESOURCES:
    case ERROR_IO_DEVICE:
    case ERROR_CRC:
    case ERROR_READ_FAULT:
    case ERROR_GEN_FAILURE: return OpenStatus::SystemFault;
    default: return OpenStatus::Unusable;
  }
}

bool writeAll(HANDLE handle, std::string_view bytes) {
  while (!bytes.empty()) {
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
    DWORD written = 0;
    if (!WriteFile(handle, bytes.data(), chunk, &written, nullptr) || written == 0) return false;
    bytes.remove_prefix(written);
  }
  return true;
}

// The pipe to another program, written by a thread of its own: an
// anonymous pipe has no writes that do not wait, so a send hands its bytes
// to the thread, which writes them as the reader takes them. Holds at most
// Capacity bytes, as a pipe's buffer does; a send finds it full after that.
class PipeWriter {
 public:
  static constexpr std::size_t Capacity = std::size_t{1} << 16;
  static constexpr DWORD SettleMilliseconds = 200;

  constexpr PipeWriter() = default;

  // False if the thread cannot be started.
  bool start(HANDLE pipe) {
    pipe_ = pipe;
    HANDLE thread = CreateThread(nullptr, 0, &PipeWriter::run, this, 0, nullptr);
    if (thread == nullptr) return false;
    CloseHandle(thread);
    return true;
  }
  bool started() const { return pipe_ != nullptr; }
  HANDLE pipe() const { return pipe_; }

  SendStatus send(std::string_view bytes, std::size_t& sent) {
    sent = 0;
    AcquireSRWLockExclusive(&lock_);
    SendStatus status = SendStatus::Ok;
    if (gone_) {
      status = SendStatus::ReaderGone;
    } else if (failed_) {
      status = SendStatus::Error;
    } else if (size_ == Capacity) {
      status = SendStatus::Full;
    } else {
      sent = std::min(bytes.size(), Capacity - size_);
      for (std::size_t i = 0; i < sent; ++i) buffer_[(begin_ + size_ + i) % Capacity] = bytes[i];
      size_ += sent;
      WakeConditionVariable(&hasData_);
    }
    ReleaseSRWLockExclusive(&lock_);
    return status;
  }

  // Before the process ends: what the thread holds goes into the pipe, as
  // what a POSIX pipe has taken stays there for its reader once the writer
  // is gone. Only a pipe that takes nothing for SettleMilliseconds (its
  // reader does not read) keeps the process no longer; the rest is dropped.
  void settle() {
    if (!started()) return;
    AcquireSRWLockExclusive(&lock_);
    ULONGLONG progress = GetTickCount64();
    while (size_ > 0 && !gone_ && !failed_) {
      const std::size_t before = size_;
      SleepConditionVariableSRW(&moved_, &lock_, SettleMilliseconds, 0);
      const ULONGLONG now = GetTickCount64();
      if (size_ < before) {
        progress = now;
      } else if (now - progress >= SettleMilliseconds) {
        break;
      }
    }
    ReleaseSRWLockExclusive(&lock_);
  }

  // Whether a send would take a byte or report the reader gone.
  bool writable() {
    AcquireSRWLockShared(&lock_);
    const bool room = size_ < Capacity || gone_ || failed_;
    ReleaseSRWLockShared(&lock_);
    return room;
  }

 private:
  static DWORD WINAPI run(void* self) {
    static_cast<PipeWriter*>(self)->writeForever();
    return 0;
  }

  void writeForever() {
    std::array<char, 8192> chunk;
    for (;;) {
      AcquireSRWLockExclusive(&lock_);
      while (size_ == 0) SleepConditionVariableSRW(&hasData_, &lock_, INFINITE, 0);
      const std::size_t n = std::min({size_, chunk.size(), Capacity - begin_});
      std::memcpy(chunk.data(), buffer_.data() + begin_, n);
      ReleaseSRWLockExclusive(&lock_);
      DWORD written = 0;
      const bool ok = WriteFile(pipe_, chunk.data(), static_cast<DWORD>(n), &written, nullptr) != 0;
      const DWORD error = ok ? ERROR_SUCCESS : GetLastError();
      AcquireSRWLockExclusive(&lock_);
      if (!ok) {
        // The reader closed its end: what is left goes nowhere.
        if (error == ERROR_NO_DATA || error == ERROR_BROKEN_PIPE) {
          gone_ = true;
        } else {
          failed_ = true;
        }
        size_ = 0;
        WakeAllConditionVariable(&moved_);
        ReleaseSRWLockExclusive(&lock_);
        return;
      }
      begin_ = (begin_ + written) % Capacity;
      size_ -= written;
      WakeAllConditionVariable(&moved_);
      ReleaseSRWLockExclusive(&lock_);
    }
  }

  HANDLE pipe_ = nullptr;
  SRWLOCK lock_ = SRWLOCK_INIT;
  CONDITION_VARIABLE hasData_ = CONDITION_VARIABLE_INIT;
  // Woken whenever bytes have left the buffer, or it has been given up.
  CONDITION_VARIABLE moved_ = CONDITION_VARIABLE_INIT;
  // The bytes waiting, from begin_, wrapping at Capacity; guarded by lock_.
  std::array<char, Capacity> buffer_{};
  std::size_t begin_ = 0;
  std::size_t size_ = 0;
  bool gone_ = false;
  bool failed_ = false;
};

class Win32Platform final : public SystemPlatform<Win32Platform>, win32::ConsoleSink {
 public:
  constexpr Win32Platform() = default;

  void start() {
    // A name on a drive with no medium, or a crash, must never wait for a
    // click on a dialog: a judge's run has no one to click.
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
    console_ = GetStdHandle(STD_ERROR_HANDLE);
    DWORD mode = 0;
    const bool isConsole = console_ != nullptr && console_ != INVALID_HANDLE_VALUE &&
                           GetConsoleMode(console_, &mode) != 0;
    CONSOLE_SCREEN_BUFFER_INFO info;
    std::uint16_t attributes = 7;
    if (isConsole && GetConsoleScreenBufferInfo(console_, &info)) attributes = info.wAttributes;
    writer_.start(*this, isConsole, attributes);
    loadArguments();
    started_ = true;
  }

  void setConsoleColor(ConsoleColor color) override { writer_.setColor(static_cast<int>(color)); }
  void setConsoleEncoding(TextEncoding encoding) override { writer_.setUtf8(encoding == TextEncoding::Utf8); }
  void writeConsole(std::string_view text) override { writer_.write(text); }
  void writeConsoleLineEnd() override { writer_.lineEnd(); }
  void soundTone() override { writer_.tone(); }

  // The system's half of the file calls, for SystemPlatform to decide on.
  OpenStatus systemOpenForReading(std::string_view name, FileHandle& file,
                                  std::optional<FileIdentity>& identity) {
    std::array<wchar_t, WideNameSize> path;
    if (!toWidePath(name, path)) return OpenStatus::Unusable;
    // Others may go on reading, writing or deleting: the checker must not
    // get in the way of the judge.
    const HANDLE handle = CreateFileW(path.data(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return openFailure(GetLastError());
    // A device (NUL, CON, COM1) is no file; a pipe is read as one.
    const DWORD type = GetFileType(handle);
    if (type != FILE_TYPE_DISK && type != FILE_TYPE_PIPE) {
      CloseHandle(handle);
      return OpenStatus::Unusable;
    }
    identity = diskIdentity(handle, type);
    file = fromHandle(handle);
    return OpenStatus::Ok;
  }

  OpenStatus systemOpenStandardInput(FileHandle& file, std::optional<FileIdentity>& identity) {
    const HANDLE handle = GetStdHandle(STD_INPUT_HANDLE);
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return OpenStatus::Absent;
    // A console would wait for a person to type the data; ReadFile takes
    // every other kind in binary.
    const DWORD type = GetFileType(handle);
    if (type != FILE_TYPE_DISK && type != FILE_TYPE_PIPE) return OpenStatus::Unusable;
    identity = diskIdentity(handle, type);
    file = fromHandle(handle);
    return OpenStatus::Ok;
  }

  IoStatus readChunk(FileHandle file, std::span<std::uint8_t> into, std::size_t& got) override {
    const DWORD want = static_cast<DWORD>(std::min<std::size_t>(into.size(), 1u << 30));
    DWORD n = 0;
    if (!ReadFile(toHandle(file), into.data(), want, &n, nullptr)) {
      // The writer of a pipe has closed it or hung up: that is its end.
      const DWORD error = GetLastError();
      if (error != ERROR_BROKEN_PIPE && error != ERROR_PIPE_NOT_CONNECTED) return IoStatus::Error;
      n = 0;
    }
    got = n;
    return IoStatus::Ok;
  }

  void closeForReading(FileHandle file) override { CloseHandle(toHandle(file)); }

  FoundFile systemLookUp(std::string_view name, LookUp purpose) {
    std::array<wchar_t, WideNameSize> path;
    if (!toWidePath(name, path)) return {OpenStatus::Unusable};
    // Opened, a pipe would be connected to and taken from the create that
    // follows; it keeps no bytes either.
    if (purpose == LookUp::BeforeCreating && isPipe(path.data())) return {OpenStatus::Absent};
    BY_HANDLE_FILE_INFORMATION info;
    const OpenStatus status = describe(path.data(), info);
    if (status != OpenStatus::Ok) return {status};
    return {OpenStatus::Ok, identityOf(info), info.nFileSizeHigh == 0 && info.nFileSizeLow == 0};
  }

  IoStatus systemOpenForWriting(std::string_view name, CreateRule rule, FileHandle& file,
                                OpenedForWriting& opened) {
    std::array<wchar_t, WideNameSize> path;
    if (!toWidePath(name, path)) return IoStatus::Error;
    const bool entryOnly = rule == CreateRule::RegularEntryOnly;
    // OPEN_ALWAYS, not CREATE_ALWAYS: the file is truncated only once the
    // guard has seen what it is. Pipes accept only OPEN_EXISTING.
    const bool pipe = isPipe(path.data());
    if (pipe && entryOnly) return IoStatus::Error;  // no regular file
    // FILE_FLAG_OPEN_REPARSE_POINT opens a link itself, dangling or not,
    // instead of what it leads to; its attributes then refuse it below.
    const DWORD flags = FILE_ATTRIBUTE_NORMAL | (entryOnly ? FILE_FLAG_OPEN_REPARSE_POINT : 0);
    const HANDLE handle = CreateFileW(path.data(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                      pipe ? OPEN_EXISTING : OPEN_ALWAYS, flags, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return IoStatus::Error;
    // Devices and pipes have nothing to truncate, and no identity.
    const bool disk = GetFileType(handle) == FILE_TYPE_DISK;
    BY_HANDLE_FILE_INFORMATION info;
    const DWORD notRegular = FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY;
    const bool usable = disk ? GetFileInformationByHandle(handle, &info) &&
                                   !(entryOnly && (info.dwFileAttributes & notRegular) != 0)
                             : !entryOnly;
    if (!usable) {
      CloseHandle(handle);
      return IoStatus::Error;
    }
    // An empty file is written as it is, without a truncation.
    const bool empty = disk && info.nFileSizeHigh == 0 && info.nFileSizeLow == 0;
    if (disk) opened = {identityOf(info), !empty, true, false, 0};
    file = fromHandle(handle);
    return IoStatus::Ok;
  }

  IoStatus systemOpenForAppending(std::string_view name, FileHandle& file, std::optional<FileIdentity>& identity) {
    std::array<wchar_t, WideNameSize> path;
    if (!toWidePath(name, path) || std::wstring_view(path.data()).starts_with(L"\\\\.\\pipe\\")) {
      return IoStatus::Error;
    }
    // FILE_APPEND_DATA alone writes at the end whatever the file pointer;
    // a link is opened itself, and refused below.
    const HANDLE handle = CreateFileW(path.data(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return IoStatus::Error;
    BY_HANDLE_FILE_INFORMATION info;
    const DWORD notRegular = FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY;
    if (GetFileType(handle) != FILE_TYPE_DISK || !GetFileInformationByHandle(handle, &info) ||
        (info.dwFileAttributes & notRegular) != 0) {
      CloseHandle(handle);
      return IoStatus::Error;
    }
    identity = identityOf(info);
    file = fromHandle(handle);
    return IoStatus::Ok;
  }

  IoStatus systemStartWriting(FileHandle file, const OpenedForWriting& opened) {
    return !opened.truncatable || SetEndOfFile(toHandle(file)) ? IoStatus::Ok : IoStatus::Error;
  }

  IoStatus writeBytes(FileHandle file, std::string_view bytes) override {
    return writeAll(toHandle(file), bytes) ? IoStatus::Ok : IoStatus::Error;
  }

  IoStatus writeStandardOutput(std::string_view bytes) override {
    const HANDLE output = standardOutput();
    if (output == nullptr || output == INVALID_HANDLE_VALUE) return IoStatus::Error;
    return writeAll(output, bytes) ? IoStatus::Ok : IoStatus::Error;
  }

  IoStatus closeWritten(FileHandle file) override {
    return CloseHandle(toHandle(file)) ? IoStatus::Ok : IoStatus::Error;
  }

  template <class MayRemove>
  IoStatus systemRemoveFile(std::string_view name, MayRemove mayRemove) {
    std::array<wchar_t, WideNameSize> path;
    if (!toWidePath(name, path)) return IoStatus::Error;
    // The file is told apart and deleted through one handle, opened on a
    // link itself rather than on what it leads to, so nothing else can go.
    const HANDLE handle =
        CreateFileW(path.data(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                    OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return IoStatus::Error;
    BY_HANDLE_FILE_INFORMATION info;
    FILE_DISPOSITION_INFO disposition{TRUE};
    const bool removed =
        GetFileType(handle) == FILE_TYPE_DISK && GetFileInformationByHandle(handle, &info) &&
        mayRemove(identityOf(info)) &&
        SetFileInformationByHandle(handle, FileDispositionInfo, &disposition, sizeof disposition);
    CloseHandle(handle);
    return removed ? IoStatus::Ok : IoStatus::Error;
  }

  // The C runtime's descriptors 1 and 2 are what printf and std::cout
  // write through; they are pointed at NUL or at the standard error, and the
  // process's standard handles with them, once the interface holds copies.
  IoStatus keepStandardStreams(StrayWrites strays) override {
    HANDLE output = nullptr;
    HANDLE console = nullptr;
    if (!copyHandle(GetStdHandle(STD_OUTPUT_HANDLE), output) || !copyHandle(console_, console)) {
      if (output != nullptr) CloseHandle(output);
      return IoStatus::Error;
    }
    output_ = output;
    outputKept_ = true;
    if (console != nullptr) console_ = console;
    const bool toConsole = strays == StrayWrites::ToStandardError && console != nullptr;
    const int nowhere = toConsole ? -1 : _open("NUL", _O_WRONLY | _O_BINARY);
    if (!toConsole && nowhere < 0) return IoStatus::Error;
    bool pointed = _dup2(toConsole ? 2 : nowhere, 1) == 0;
    if (strays == StrayWrites::Nowhere) pointed = _dup2(nowhere, 2) == 0 && pointed;
    if (nowhere >= 0) _close(nowhere);
    SetStdHandle(STD_OUTPUT_HANDLE, reinterpret_cast<HANDLE>(_get_osfhandle(1)));
    if (strays == StrayWrites::Nowhere) SetStdHandle(STD_ERROR_HANDLE, reinterpret_cast<HANDLE>(_get_osfhandle(2)));
    return pointed ? IoStatus::Ok : IoStatus::Error;
  }

  OpenStatus openStandardOutputForSending(FileHandle& file) override {
    const HANDLE output = standardOutput();
    if (output == nullptr || output == INVALID_HANDLE_VALUE) return OpenStatus::Absent;
    // Only a pipe can fill up; a file or a console is written as it is.
    if (GetFileType(output) == FILE_TYPE_PIPE && !sender_.started() && !sender_.start(output)) {
      return OpenStatus::SystemFault;
    }
    file = fromHandle(output);
    return OpenStatus::Ok;
  }

  SendStatus sendSome(FileHandle file, std::string_view bytes, std::size_t& sent) override {
    if (sender_.started() && toHandle(file) == sender_.pipe()) return sender_.send(bytes, sent);
    sent = 0;
    if (!writeAll(toHandle(file), bytes)) {
      const DWORD error = GetLastError();
      return error == ERROR_NO_DATA || error == ERROR_BROKEN_PIPE ? SendStatus::ReaderGone : SendStatus::Error;
    }
    sent = bytes.size();
    return SendStatus::Ok;
  }

  // Anonymous pipes cannot be waited for as sockets are: both are asked in
  // turn until one is ready, with a short sleep between.
  PipeReadiness waitForPipes(FileHandle reading, FileHandle writing, int timeoutMilliseconds) override {
    const ULONGLONG start = GetTickCount64();
    for (;;) {
      PipeReadiness ready;
      if (reading != NoPipe) ready.readable = hasDataOrEnd(toHandle(reading));
      if (writing != NoPipe) {
        ready.writable = !sender_.started() || toHandle(writing) != sender_.pipe() || sender_.writable();
      }
      if (ready.readable || ready.writable) return ready;
      if (timeoutMilliseconds >= 0 && GetTickCount64() - start >= static_cast<ULONGLONG>(timeoutMilliseconds)) {
        return ready;
      }
      Sleep(1);
    }
  }

  std::uint64_t steadyMilliseconds() override { return GetTickCount64(); }

  int argumentCount() override { return argc_ > 0 ? argc_ - 1 : 0; }
  bool hasCommandLine() override { return started_; }

  std::string_view argument(int n) override {
    if (n < 1 || n >= argc_) return {};
    return arguments_[n].bytes;
  }

  std::string_view argumentShown(int n) override {
    if (n < 1 || n >= argc_) return {};
    return arguments_[n].shown;
  }

  [[noreturn]] void exitProcess(int code) override {
    sender_.settle();
    flushStandardStreams();
    // A console that is closed or gone cannot take the line; the exit code
    // still carries the verdict.
    writer_.flush();
    ExitProcess(static_cast<UINT>(code));
  }

 private:
  struct Argument {
    std::string_view bytes;  // UTF-8, for the file calls
    std::string_view shown;  // code page 866, for messages
  };

  // Whether a read of `handle` would return at once: data, its end, or a
  // handle that is no pipe (a file is always ready).
  static bool hasDataOrEnd(HANDLE handle) {
    DWORD available = 0;
    if (!PeekNamedPipe(handle, nullptr, 0, nullptr, &available, nullptr)) return true;
    return available > 0;
  }

  // The standard output as the interface writes it.
  HANDLE standardOutput() const { return outputKept_ ? output_ : GetStdHandle(STD_OUTPUT_HANDLE); }

  // A copy of `handle` for this process alone, not inherited; null for no
  // handle. False when the system refused.
  static bool copyHandle(HANDLE handle, HANDLE& copy) {
    copy = nullptr;
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return true;
    const HANDLE process = GetCurrentProcess();
    return DuplicateHandle(process, handle, process, &copy, 0, FALSE, DUPLICATE_SAME_ACCESS) != 0;
  }

  void sendBytes(std::string_view bytes) override { writeAll(console_, bytes); }

  void sendText(std::u16string_view text) override {
    while (!text.empty()) {
      const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(text.size(), 8192));
      DWORD written = 0;
      if (!WriteConsoleW(console_, text.data(), chunk, &written, nullptr) || written == 0) return;
      text.remove_prefix(written);
    }
  }

  void sendAttributes(std::uint16_t attributes) override { SetConsoleTextAttribute(console_, attributes); }

  // The arguments from the UTF-16 command line, in one block that lives as
  // long as the process.
  void loadArguments() {
    int count = 0;
    LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wide == nullptr || count <= 0) return;
    std::size_t room = 0;
    for (int i = 0; i < count; ++i) room += 4 * wcslen(wide[i]) + 2;
    const std::size_t table = static_cast<std::size_t>(count) * sizeof(Argument);
    auto* const block = static_cast<char*>(HeapAlloc(GetProcessHeap(), 0, table + room));
    if (block == nullptr) return;  // no arguments: the library reports a bad call
    auto* const arguments = reinterpret_cast<Argument*>(block);
    char* text = block + table;
    for (int i = 0; i < count; ++i) {
      const std::u16string_view argument(reinterpret_cast<const char16_t*>(wide[i]), wcslen(wide[i]));
      const std::size_t bytes = win32::toUtf8(argument, text);
      arguments[i].bytes = {text, bytes};
      text += bytes;
      const std::size_t shown = win32::toCp866(argument, text);
      arguments[i].shown = {text, shown};
      text += shown;
    }
    LocalFree(wide);
    arguments_ = arguments;
    argc_ = count;
  }

  static FileIdentity identityOf(const BY_HANDLE_FILE_INFORMATION& info) {
    return {info.dwVolumeSerialNumber, (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow};
  }

  // A pipe has no identity to keep; a file whose identity the system will
  // not tell is not kept either.
  static std::optional<FileIdentity> diskIdentity(HANDLE handle, DWORD type) {
    BY_HANDLE_FILE_INFORMATION info;
    if (type == FILE_TYPE_DISK && GetFileInformationByHandle(handle, &info)) return identityOf(info);
    return std::nullopt;
  }

  static bool isPipe(const wchar_t* path) { return std::wstring_view(path).starts_with(L"\\\\.\\pipe\\"); }

  // What the file at `path` is, without opening it for reading or writing:
  // Ok with `info` filled, Absent where no file stands (a device or a pipe
  // holds none to protect), or why the system cannot tell.
  static OpenStatus describe(const wchar_t* path, BY_HANDLE_FILE_INFORMATION& info) {
    // Asking for no access reads the identity without disturbing anyone;
    // FILE_FLAG_BACKUP_SEMANTICS lets a directory open, which is harmless.
    const HANDLE handle = CreateFileW(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return openFailure(GetLastError());
    OpenStatus status = OpenStatus::Ok;
    if (GetFileType(handle) != FILE_TYPE_DISK) {
      status = OpenStatus::Absent;
    } else if (!GetFileInformationByHandle(handle, &info)) {
      status = openFailure(GetLastError());
    }
    CloseHandle(handle);
    return status;
  }

  int argc_ = 0;
  bool started_ = false;
  const Argument* arguments_ = nullptr;
  HANDLE console_ = nullptr;
  // Set by keepStandardStreams: the standard output is then output_, a copy.
  bool outputKept_ = false;
  HANDLE output_ = nullptr;
  win32::ConsoleWriter writer_;
  // The standard output, once an interactor sends through it.
  PipeWriter sender_;
};

constinit Win32Platform win32Platform;

}  // namespace

constinit Platform* detail::installedPlatform = &win32Platform;

bool isPathSeparator(char c) { return c == '/' || c == '\\'; }

// Built with MinGW-w64, the checker has the exception runtime linked in
// already, so a plain call adds nothing.
void callOnTerminate(void (*handler)()) { std::set_terminate(handler); }

void callAtQuickExit(void (*handler)()) {
  // msvcrt, the default C runtime of MinGW-w64, has no quick_exit: no
  // process built on it can end that way.
#if defined(_UCRT)
  at_quick_exit(handler);
#else
  static_cast<void>(handler);
#endif
}

Platform& startSystemPlatform(int /*argc*/, char** /*argv*/) {
  // argv is in the ANSI code page, which cannot hold every name; the UTF-16
  // command line can.
  win32Platform.start();
  return win32Platform;
}

}  // namespace checklib::platform
// ---- platform/win32_text.cc

#include <cstring>

// ---- platform/contract.h
// Checks of the contracts that the library's own callers must keep (room in
// a buffer, a count within its bounds), where they are cheap to test: on in
// Debug and sanitizer builds, where the build defines
// CHECKLIB_CHECK_CONTRACTS, and compiled away in the others, so that no
// shipped path pays for them. A broken contract is a bug of the library,
// never of a file or a command line: it says where on standard error and
// aborts. Internal: never installed, never included by a public header.
#ifndef CHECKLIB_PLATFORM_CONTRACT_H_
#define CHECKLIB_PLATFORM_CONTRACT_H_

#include <cstdio>
#include <cstdlib>

namespace checklib::platform {

[[noreturn]] inline void contractBroken(const char* condition, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: contract broken: %s\n", file, line, condition);
  std::abort();
}

}  // namespace checklib::platform

#if defined(CHECKLIB_CHECK_CONTRACTS)
#define CHECKLIB_ASSERT(condition) \
  ((condition) ? static_cast<void>(0) : ::checklib::platform::contractBroken(#condition, __FILE__, __LINE__))
#else
// Not evaluated, but still compiled, so that a check cannot rot unseen.
#define CHECKLIB_ASSERT(condition) static_cast<void>(sizeof(static_cast<bool>(condition)))
#endif

#endif  // CHECKLIB_PLATFORM_CONTRACT_H_
// ---- textutil/cp866.h
// Code page 866 as UTF-8: the characters the PC screen shows for each byte,
// control bytes included (they are shown as glyphs, never obeyed).
#ifndef CHECKLIB_PLATFORM_CP866_H_
#define CHECKLIB_PLATFORM_CP866_H_

#include <array>
#include <string_view>

namespace checklib::platform {

inline constexpr std::array<std::string_view, 256> cp866Utf8 = {
    " ", "\xE2\x98\xBA", "\xE2\x98\xBB", "\xE2\x99\xA5", "\xE2\x99\xA6", "\xE2\x99\xA3", "\xE2\x99\xA0", "\xE2\x80\xA2",  // 0x00
    "\xE2\x97\x98", "\xE2\x97\x8B", "\xE2\x97\x99", "\xE2\x99\x82", "\xE2\x99\x80", "\xE2\x99\xAA", "\xE2\x99\xAB", "\xE2\x98\xBC",  // 0x08
    "\xE2\x96\xBA", "\xE2\x97\x84", "\xE2\x86\x95", "\xE2\x80\xBC", "\xC2\xB6", "\xC2\xA7", "\xE2\x96\xAC", "\xE2\x86\xA8",  // 0x10
    "\xE2\x86\x91", "\xE2\x86\x93", "\xE2\x86\x92", "\xE2\x86\x90", "\xE2\x88\x9F", "\xE2\x86\x94", "\xE2\x96\xB2", "\xE2\x96\xBC",  // 0x18
    " ", "!", "\x22", "#", "$", "%", "&", "'",  // 0x20
    "(", ")", "*", "+", ",", "-", ".", "/",  // 0x28
    "0", "1", "2", "3", "4", "5", "6", "7",  // 0x30
    "8", "9", ":", ";", "<", "=", ">", "\x3F",  // 0x38
    "@", "A", "B", "C", "D", "E", "F", "G",  // 0x40
    "H", "I", "J", "K", "L", "M", "N", "O",  // 0x48
    "P", "Q", "R", "S", "T", "U", "V", "W",  // 0x50
    "X", "Y", "Z", "[", "\x5C", "]", "^", "_",  // 0x58
    "`", "a", "b", "c", "d", "e", "f", "g",  // 0x60
    "h", "i", "j", "k", "l", "m", "n", "o",  // 0x68
    "p", "q", "r", "s", "t", "u", "v", "w",  // 0x70
    "x", "y", "z", "{", "|", "}", "~", "\xE2\x8C\x82",  // 0x78
    "\xD0\x90", "\xD0\x91", "\xD0\x92", "\xD0\x93", "\xD0\x94", "\xD0\x95", "\xD0\x96", "\xD0\x97",  // 0x80
    "\xD0\x98", "\xD0\x99", "\xD0\x9A", "\xD0\x9B", "\xD0\x9C", "\xD0\x9D", "\xD0\x9E", "\xD0\x9F",  // 0x88
    "\xD0\xA0", "\xD0\xA1", "\xD0\xA2", "\xD0\xA3", "\xD0\xA4", "\xD0\xA5", "\xD0\xA6", "\xD0\xA7",  // 0x90
    "\xD0\xA8", "\xD0\xA9", "\xD0\xAA", "\xD0\xAB", "\xD0\xAC", "\xD0\xAD", "\xD0\xAE", "\xD0\xAF",  // 0x98
    "\xD0\xB0", "\xD0\xB1", "\xD0\xB2", "\xD0\xB3", "\xD0\xB4", "\xD0\xB5", "\xD0\xB6", "\xD0\xB7",  // 0xA0
    "\xD0\xB8", "\xD0\xB9", "\xD0\xBA", "\xD0\xBB", "\xD0\xBC", "\xD0\xBD", "\xD0\xBE", "\xD0\xBF",  // 0xA8
    "\xE2\x96\x91", "\xE2\x96\x92", "\xE2\x96\x93", "\xE2\x94\x82", "\xE2\x94\xA4", "\xE2\x95\xA1", "\xE2\x95\xA2", "\xE2\x95\x96",  // 0xB0
    "\xE2\x95\x95", "\xE2\x95\xA3", "\xE2\x95\x91", "\xE2\x95\x97", "\xE2\x95\x9D", "\xE2\x95\x9C", "\xE2\x95\x9B", "\xE2\x94\x90",  // 0xB8
    "\xE2\x94\x94", "\xE2\x94\xB4", "\xE2\x94\xAC", "\xE2\x94\x9C", "\xE2\x94\x80", "\xE2\x94\xBC", "\xE2\x95\x9E", "\xE2\x95\x9F",  // 0xC0
    "\xE2\x95\x9A", "\xE2\x95\x94", "\xE2\x95\xA9", "\xE2\x95\xA6", "\xE2\x95\xA0", "\xE2\x95\x90", "\xE2\x95\xAC", "\xE2\x95\xA7",  // 0xC8
    "\xE2\x95\xA8", "\xE2\x95\xA4", "\xE2\x95\xA5", "\xE2\x95\x99", "\xE2\x95\x98", "\xE2\x95\x92", "\xE2\x95\x93", "\xE2\x95\xAB",  // 0xD0
    "\xE2\x95\xAA", "\xE2\x94\x98", "\xE2\x94\x8C", "\xE2\x96\x88", "\xE2\x96\x84", "\xE2\x96\x8C", "\xE2\x96\x90", "\xE2\x96\x80",  // 0xD8
    "\xD1\x80", "\xD1\x81", "\xD1\x82", "\xD1\x83", "\xD1\x84", "\xD1\x85", "\xD1\x86", "\xD1\x87",  // 0xE0
    "\xD1\x88", "\xD1\x89", "\xD1\x8A", "\xD1\x8B", "\xD1\x8C", "\xD1\x8D", "\xD1\x8E", "\xD1\x8F",  // 0xE8
    "\xD0\x81", "\xD1\x91", "\xD0\x84", "\xD1\x94", "\xD0\x87", "\xD1\x97", "\xD0\x8E", "\xD1\x9E",  // 0xF0
    "\xC2\xB0", "\xE2\x88\x99", "\xC2\xB7", "\xE2\x88\x9A", "\xE2\x84\x96", "\xC2\xA4", "\xE2\x96\xA0", "\xC2\xA0",  // 0xF8
};

}  // namespace checklib::platform

#endif  // CHECKLIB_PLATFORM_CP866_H_
// ---- textutil/utf8.h
// UTF-8 as the console and the XML result form take it: which bytes make a
// valid sequence, and how console text is shown when it is UTF-8.
#ifndef CHECKLIB_PLATFORM_UTF8_H_
#define CHECKLIB_PLATFORM_UTF8_H_

#include <cstddef>
#include <string_view>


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

#endif  // CHECKLIB_PLATFORM_UTF8_H_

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
#else
// ---- platform/platform_posix.cc
// The platform on POSIX systems. Every system call and every errno of the
// program lives here.
//
// The console is standard error, shown as UTF-8; colours and the tone are
// sent only to a terminal, so a judge that captures standard error gets the
// plain verdict line. Console text is collected and written once at exit:
// one system call instead of several on the path every run takes.
#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <optional>

// ---- platform/contract.h
// Checks of the contracts that the library's own callers must keep (room in
// a buffer, a count within its bounds), where they are cheap to test: on in
// Debug and sanitizer builds, where the build defines
// CHECKLIB_CHECK_CONTRACTS, and compiled away in the others, so that no
// shipped path pays for them. A broken contract is a bug of the library,
// never of a file or a command line: it says where on standard error and
// aborts. Internal: never installed, never included by a public header.
#ifndef CHECKLIB_PLATFORM_CONTRACT_H_
#define CHECKLIB_PLATFORM_CONTRACT_H_

#include <cstdio>
#include <cstdlib>

namespace checklib::platform {

[[noreturn]] inline void contractBroken(const char* condition, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: contract broken: %s\n", file, line, condition);
  std::abort();
}

}  // namespace checklib::platform

#if defined(CHECKLIB_CHECK_CONTRACTS)
#define CHECKLIB_ASSERT(condition) \
  ((condition) ? static_cast<void>(0) : ::checklib::platform::contractBroken(#condition, __FILE__, __LINE__))
#else
// Not evaluated, but still compiled, so that a check cannot rot unseen.
#define CHECKLIB_ASSERT(condition) static_cast<void>(sizeof(static_cast<bool>(condition)))
#endif

#endif  // CHECKLIB_PLATFORM_CONTRACT_H_
// ---- textutil/cp866.h
// Code page 866 as UTF-8: the characters the PC screen shows for each byte,
// control bytes included (they are shown as glyphs, never obeyed).
#ifndef CHECKLIB_PLATFORM_CP866_H_
#define CHECKLIB_PLATFORM_CP866_H_

#include <array>
#include <string_view>

namespace checklib::platform {

inline constexpr std::array<std::string_view, 256> cp866Utf8 = {
    " ", "\xE2\x98\xBA", "\xE2\x98\xBB", "\xE2\x99\xA5", "\xE2\x99\xA6", "\xE2\x99\xA3", "\xE2\x99\xA0", "\xE2\x80\xA2",  // 0x00
    "\xE2\x97\x98", "\xE2\x97\x8B", "\xE2\x97\x99", "\xE2\x99\x82", "\xE2\x99\x80", "\xE2\x99\xAA", "\xE2\x99\xAB", "\xE2\x98\xBC",  // 0x08
    "\xE2\x96\xBA", "\xE2\x97\x84", "\xE2\x86\x95", "\xE2\x80\xBC", "\xC2\xB6", "\xC2\xA7", "\xE2\x96\xAC", "\xE2\x86\xA8",  // 0x10
    "\xE2\x86\x91", "\xE2\x86\x93", "\xE2\x86\x92", "\xE2\x86\x90", "\xE2\x88\x9F", "\xE2\x86\x94", "\xE2\x96\xB2", "\xE2\x96\xBC",  // 0x18
    " ", "!", "\x22", "#", "$", "%", "&", "'",  // 0x20
    "(", ")", "*", "+", ",", "-", ".", "/",  // 0x28
    "0", "1", "2", "3", "4", "5", "6", "7",  // 0x30
    "8", "9", ":", ";", "<", "=", ">", "\x3F",  // 0x38
    "@", "A", "B", "C", "D", "E", "F", "G",  // 0x40
    "H", "I", "J", "K", "L", "M", "N", "O",  // 0x48
    "P", "Q", "R", "S", "T", "U", "V", "W",  // 0x50
    "X", "Y", "Z", "[", "\x5C", "]", "^", "_",  // 0x58
    "`", "a", "b", "c", "d", "e", "f", "g",  // 0x60
    "h", "i", "j", "k", "l", "m", "n", "o",  // 0x68
    "p", "q", "r", "s", "t", "u", "v", "w",  // 0x70
    "x", "y", "z", "{", "|", "}", "~", "\xE2\x8C\x82",  // 0x78
    "\xD0\x90", "\xD0\x91", "\xD0\x92", "\xD0\x93", "\xD0\x94", "\xD0\x95", "\xD0\x96", "\xD0\x97",  // 0x80
    "\xD0\x98", "\xD0\x99", "\xD0\x9A", "\xD0\x9B", "\xD0\x9C", "\xD0\x9D", "\xD0\x9E", "\xD0\x9F",  // 0x88
    "\xD0\xA0", "\xD0\xA1", "\xD0\xA2", "\xD0\xA3", "\xD0\xA4", "\xD0\xA5", "\xD0\xA6", "\xD0\xA7",  // 0x90
    "\xD0\xA8", "\xD0\xA9", "\xD0\xAA", "\xD0\xAB", "\xD0\xAC", "\xD0\xAD", "\xD0\xAE", "\xD0\xAF",  // 0x98
    "\xD0\xB0", "\xD0\xB1", "\xD0\xB2", "\xD0\xB3", "\xD0\xB4", "\xD0\xB5", "\xD0\xB6", "\xD0\xB7",  // 0xA0
    "\xD0\xB8", "\xD0\xB9", "\xD0\xBA", "\xD0\xBB", "\xD0\xBC", "\xD0\xBD", "\xD0\xBE", "\xD0\xBF",  // 0xA8
    "\xE2\x96\x91", "\xE2\x96\x92", "\xE2\x96\x93", "\xE2\x94\x82", "\xE2\x94\xA4", "\xE2\x95\xA1", "\xE2\x95\xA2", "\xE2\x95\x96",  // 0xB0
    "\xE2\x95\x95", "\xE2\x95\xA3", "\xE2\x95\x91", "\xE2\x95\x97", "\xE2\x95\x9D", "\xE2\x95\x9C", "\xE2\x95\x9B", "\xE2\x94\x90",  // 0xB8
    "\xE2\x94\x94", "\xE2\x94\xB4", "\xE2\x94\xAC", "\xE2\x94\x9C", "\xE2\x94\x80", "\xE2\x94\xBC", "\xE2\x95\x9E", "\xE2\x95\x9F",  // 0xC0
    "\xE2\x95\x9A", "\xE2\x95\x94", "\xE2\x95\xA9", "\xE2\x95\xA6", "\xE2\x95\xA0", "\xE2\x95\x90", "\xE2\x95\xAC", "\xE2\x95\xA7",  // 0xC8
    "\xE2\x95\xA8", "\xE2\x95\xA4", "\xE2\x95\xA5", "\xE2\x95\x99", "\xE2\x95\x98", "\xE2\x95\x92", "\xE2\x95\x93", "\xE2\x95\xAB",  // 0xD0
    "\xE2\x95\xAA", "\xE2\x94\x98", "\xE2\x94\x8C", "\xE2\x96\x88", "\xE2\x96\x84", "\xE2\x96\x8C", "\xE2\x96\x90", "\xE2\x96\x80",  // 0xD8
    "\xD1\x80", "\xD1\x81", "\xD1\x82", "\xD1\x83", "\xD1\x84", "\xD1\x85", "\xD1\x86", "\xD1\x87",  // 0xE0
    "\xD1\x88", "\xD1\x89", "\xD1\x8A", "\xD1\x8B", "\xD1\x8C", "\xD1\x8D", "\xD1\x8E", "\xD1\x8F",  // 0xE8
    "\xD0\x81", "\xD1\x91", "\xD0\x84", "\xD1\x94", "\xD0\x87", "\xD1\x97", "\xD0\x8E", "\xD1\x9E",  // 0xF0
    "\xC2\xB0", "\xE2\x88\x99", "\xC2\xB7", "\xE2\x88\x9A", "\xE2\x84\x96", "\xC2\xA4", "\xE2\x96\xA0", "\xC2\xA0",  // 0xF8
};

}  // namespace checklib::platform

#endif  // CHECKLIB_PLATFORM_CP866_H_
// ---- textutil/utf8.h
// UTF-8 as the console and the XML result form take it: which bytes make a
// valid sequence, and how console text is shown when it is UTF-8.
#ifndef CHECKLIB_PLATFORM_UTF8_H_
#define CHECKLIB_PLATFORM_UTF8_H_

#include <cstddef>
#include <string_view>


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

#endif  // CHECKLIB_PLATFORM_UTF8_H_

namespace checklib::platform {
namespace {

constexpr int StandardInputFd = 0;
constexpr int StandardOutputFd = 1;
constexpr int ConsoleFd = 2;

// Copies `name` into a NUL-terminated buffer. False for a name the system
// could not open anyway: one as long as the path limit, or one holding a NUL
// (cut at it, it would name another file).
bool toPath(std::string_view name, std::array<char, PATH_MAX>& path) {
  if (name.size() >= path.size() || name.find('\0') != std::string_view::npos) return false;
  std::memcpy(path.data(), name.data(), name.size());
  path[name.size()] = '\0';
  return true;
}

class PosixPlatform final : public SystemPlatform<PosixPlatform> {
 public:
  constexpr PosixPlatform() = default;

  void start(int argc, char** argv) {
    argc_ = argc;
    argv_ = argv;
    // Measured once: a run asks for each of its arguments more than once.
    for (std::size_t n = 1; n < measured_.size() && n < static_cast<std::size_t>(argc); ++n) measured_[n] = argv[n];
    // A judge's sandbox may close the console's reader or limit the size of
    // files, the console's included: such a write must fail with a status
    // (EPIPE, EFBIG), never end the process. Blocked, the signals stay
    // pending and are never delivered; one call covers both.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGPIPE);
    sigaddset(&signals, SIGXFSZ);
    sigprocmask(SIG_BLOCK, &signals, nullptr);
    // Asked before any file is opened, while descriptor 2 is still the console.
    consoleIsTerminal_ = isatty(ConsoleFd) == 1;
  }

  void setConsoleColor(ConsoleColor color) override {
    if (!consoleIsTerminal_) return;
    switch (color) {
      case ConsoleColor::LightGreen: appendConsole("\x1b[92m"); break;
      case ConsoleColor::LightCyan: appendConsole("\x1b[96m"); break;
      case ConsoleColor::LightRed: appendConsole("\x1b[91m"); break;
      default: appendConsole("\x1b[39m"); break;
    }
  }

  void setConsoleEncoding(TextEncoding encoding) override { utf8_ = encoding == TextEncoding::Utf8; }

  void writeConsole(std::string_view text) override {
    if (utf8_) {
      renderUtf8Console(text, [this](std::string_view piece) { appendConsole(piece); });
      return;
    }
    // The size is kept in a local: a store of a char could alias the member,
    // which would be reloaded for every byte.
    std::size_t size = consoleSize_;
    for (char c : text) {
      const auto byte = static_cast<unsigned char>(c);
      if (byte >= 0x20 && byte < 0x7F && size < console_.size()) {
        console_[size++] = c;  // printable ASCII stands for itself
      } else {
        consoleSize_ = size;
        appendConsole(cp866Utf8[byte]);
        size = consoleSize_;
      }
    }
    consoleSize_ = size;
  }

  void writeConsoleShown(std::string_view text) override { appendConsole(text); }

  void writeConsoleLineEnd() override { appendConsole("\n"); }

  void soundTone() override {
    if (consoleIsTerminal_) appendConsole("\a");
  }

  // The system's half of the file calls, for SystemPlatform to decide on.
  OpenStatus systemOpenForReading(std::string_view name, FileHandle& file,
                                  std::optional<FileIdentity>& identity) {
    std::array<char, PATH_MAX> path;
    if (!toPath(name, path)) return OpenStatus::Unusable;
    int fd;
    do fd = ::open(path.data(), O_RDONLY | O_NOCTTY | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) return openFailure(errno);
    // A directory opens but cannot be read as a file.
    struct stat st;
    const bool known = fstat(fd, &st) == 0;
    if (!known || S_ISDIR(st.st_mode)) [[unlikely]] {
      const OpenStatus failure = known ? OpenStatus::Unusable : openFailure(errno);
      ::close(fd);
      return failure;
    }
    identity = identityOf(st);
    file = fd;
    return OpenStatus::Ok;
  }

  OpenStatus systemOpenStandardInput(FileHandle& file, std::optional<FileIdentity>& identity) {
    struct stat st;
    if (fstat(StandardInputFd, &st) != 0) return errno == EBADF ? OpenStatus::Absent : openFailure(errno);
    // A terminal would wait for a person to type the data.
    if (S_ISDIR(st.st_mode) || isatty(StandardInputFd) == 1) return OpenStatus::Unusable;
    identity = identityOf(st);
    file = StandardInputFd;
    return OpenStatus::Ok;
  }

  IoStatus readChunk(FileHandle file, std::span<std::uint8_t> into, std::size_t& got) override {
    ssize_t n;
    do n = ::read(descriptor(file), into.data(), into.size());
    while (n < 0 && errno == EINTR);
    if (n < 0) return IoStatus::Error;
    got = static_cast<std::size_t>(n);
    return IoStatus::Ok;
  }

  void closeForReading(FileHandle file) override { ::close(descriptor(file)); }

  FoundFile systemLookUp(std::string_view name, LookUp /*purpose*/) {
    std::array<char, PATH_MAX> path;
    if (!toPath(name, path)) return {OpenStatus::Unusable};
    struct stat st;
    if (::stat(path.data(), &st) != 0) return {openFailure(errno)};
    return {OpenStatus::Ok, identityOf(st), st.st_size == 0};
  }

  IoStatus systemOpenForWriting(std::string_view name, CreateRule rule, FileHandle& file,
                                OpenedForWriting& opened) {
    std::array<char, PATH_MAX> path;
    if (!toPath(name, path)) return IoStatus::Error;
    // No O_TRUNC: the file is truncated only once the guard has seen what it
    // is. O_NONBLOCK: a FIFO that no one reads fails the open (ENXIO) instead
    // of waiting for a reader that may never come. O_NOFOLLOW refuses a link
    // as the last component (ELOOP), dangling or not, before anything is
    // created.
    const bool entryOnly = rule == CreateRule::RegularEntryOnly;
    const int flags = O_WRONLY | O_CREAT | O_NOCTTY | O_CLOEXEC | O_NONBLOCK | (entryOnly ? O_NOFOLLOW : 0);
    int fd;
    do fd = ::open(path.data(), flags, 0666);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) return IoStatus::Error;
    struct stat st;
    if (fstat(fd, &st) != 0 || (entryOnly && !S_ISREG(st.st_mode))) {
      ::close(fd);
      return IoStatus::Error;
    }
    // A new file, or an empty one, is written as it is: nothing to truncate.
    const bool truncatable = S_ISREG(st.st_mode) && st.st_size != 0;
    opened = {identityOf(st), truncatable, S_ISREG(st.st_mode), truncatable && entryOnly,
              static_cast<std::uint64_t>(st.st_size)};
    file = fd;
    return IoStatus::Ok;
  }

  IoStatus systemOpenForAppending(std::string_view name, FileHandle& file, std::optional<FileIdentity>& identity) {
    std::array<char, PATH_MAX> path;
    if (!toPath(name, path)) return IoStatus::Error;
    // O_NONBLOCK and O_NOFOLLOW as for writing: no FIFO keeps the open
    // waiting, and no link is followed.
    int fd;
    do fd = ::open(path.data(), O_WRONLY | O_APPEND | O_NOCTTY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) return IoStatus::Error;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || !clearNonBlocking(fd)) {
      ::close(fd);
      return IoStatus::Error;
    }
    identity = identityOf(st);
    file = fd;
    return IoStatus::Ok;
  }

  IoStatus systemStartWriting(FileHandle file, const OpenedForWriting& opened) {
    // Devices and pipes have nothing to truncate. A pipe with a reader is
    // then written as any file is: a full pipe waits for its reader instead
    // of failing the write. O_NONBLOCK changes nothing on a regular file,
    // which keeps it.
    const int fd = descriptor(file);
    bool emptied = true;
    if (opened.truncatable) {
      // A file written whole and closed at once is cut to what was written
      // when it is closed, not emptied now: ext4 makes the close of a file
      // emptied and written again wait for its data to be flushed (its guard
      // for files rewritten in place), which a judge's reused feedback file
      // would pay every run. Any other is emptied now: it may be written
      // for as long as the run lasts, and never closed.
      if (opened.wholeEntry && fd >= 0 && static_cast<std::size_t>(fd) < pendingCuts_.size()) {
        pendingCuts_[static_cast<std::size_t>(fd)] = {opened.heldBytes, 0};
      } else {
        emptied = ftruncate(fd, 0) == 0;
      }
    }
    return emptied && (opened.regularFile || clearNonBlocking(fd)) ? IoStatus::Ok : IoStatus::Error;
  }

  IoStatus writeBytes(FileHandle file, std::string_view bytes) override {
    const int fd = descriptor(file);
    const bool written = writeAll(fd, bytes);
    if (PendingCut* cut = pendingCut(fd); cut != nullptr && cut->written != UnknownLength) {
      cut->written = written ? cut->written + bytes.size() : UnknownLength;
    }
    return written ? IoStatus::Ok : IoStatus::Error;
  }

  IoStatus writeStandardOutput(std::string_view bytes) override {
    return writeAll(outputFd_, bytes) ? IoStatus::Ok : IoStatus::Error;
  }

  IoStatus keepStandardStreams(StrayWrites strays) override {
    // Copies of the process's own, above the three standard descriptors and
    // closed on exec, so that no program started later holds them. A closed
    // descriptor stays closed (-1): writes to it fail as they did.
    const int output = copyDescriptor(StandardOutputFd);
    const int console = copyDescriptor(ConsoleFd);
    if (output == CopyFailed || console == CopyFailed) {
      closeCopy(output);
      closeCopy(console);
      return IoStatus::Error;
    }
    outputFd_ = output;
    consoleFd_ = console;
    const bool toConsole = strays == StrayWrites::ToStandardError && console >= 0;
    const int nowhere = toConsole ? -1 : openNowhere();
    if (!toConsole && nowhere < 0) return IoStatus::Error;
    bool pointed = pointDescriptor(toConsole ? ConsoleFd : nowhere, StandardOutputFd);
    if (strays == StrayWrites::Nowhere) pointed = pointDescriptor(nowhere, ConsoleFd) && pointed;
    if (nowhere >= 0) ::close(nowhere);
    return pointed ? IoStatus::Ok : IoStatus::Error;
  }

  IoStatus closeWritten(FileHandle file) override {
    const int fd = descriptor(file);
    bool cut = true;
    if (PendingCut* pending = pendingCut(fd)) {
      // Where a write failed, the file's offset says how far it got.
      const off_t written = pending->written == UnknownLength ? lseek(fd, 0, SEEK_CUR)
                                                              : static_cast<off_t>(pending->written);
      if (written < 0 || static_cast<std::uint64_t>(written) < pending->held) {
        cut = written >= 0 && ftruncate(fd, written) == 0;
      }
      *pending = {};
    }
    // Linux releases the descriptor even when close reports an error, so it
    // is never retried.
    const bool closed = ::close(fd) == 0;
    return cut && closed ? IoStatus::Ok : IoStatus::Error;
  }

  template <class MayRemove>
  IoStatus systemRemoveFile(std::string_view name, MayRemove mayRemove) {
    std::array<char, PATH_MAX> path;
    struct stat st;
    // lstat, not stat: a link is what unlink would remove, and it was not
    // created here.
    if (!toPath(name, path) || ::lstat(path.data(), &st) != 0 || !S_ISREG(st.st_mode) ||
        !mayRemove(identityOf(st))) {
      return IoStatus::Error;
    }
    return ::unlink(path.data()) == 0 ? IoStatus::Ok : IoStatus::Error;
  }

  OpenStatus openStandardOutputForSending(FileHandle& file) override {
    struct stat st;
    if (fstat(outputFd_, &st) != 0) return errno == EBADF ? OpenStatus::Absent : openFailure(errno);
    // Only a pipe or a socket can fill up; a terminal or a file is left as
    // it is, shared as it may be with the shell.
    if ((S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode)) && !makeNonBlocking(outputFd_)) {
      return openFailure(errno);
    }
    file = outputFd_;
    return OpenStatus::Ok;
  }

  OpenStatus openFifo(std::string_view name, bool forWriting, FileHandle& file) override {
    std::array<char, PATH_MAX> path;
    if (!toPath(name, path)) return OpenStatus::Unusable;
    const int mode = (forWriting ? O_WRONLY : O_RDONLY) | O_NOCTTY | O_CLOEXEC;
    int fd;
    do fd = ::open(path.data(), mode);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) return openFailure(errno);
    struct stat st;
    if (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode) || (forWriting && !makeNonBlocking(fd))) {
      const OpenStatus failure = S_ISDIR(st.st_mode) ? OpenStatus::Unusable : openFailure(errno);
      ::close(fd);
      return failure;
    }
    file = fd;
    return OpenStatus::Ok;
  }

  SendStatus sendSome(FileHandle file, std::string_view bytes, std::size_t& sent) override {
    sent = 0;
    ssize_t n;
    do n = ::write(descriptor(file), bytes.data(), bytes.size());
    while (n < 0 && errno == EINTR);
    if (n >= 0) {
      sent = static_cast<std::size_t>(n);
      return SendStatus::Ok;
    }
    if (errno == EAGAIN || errno == EWOULDBLOCK) return SendStatus::Full;
    return errno == EPIPE ? SendStatus::ReaderGone : SendStatus::Error;
  }

  PipeReadiness waitForPipes(FileHandle reading, FileHandle writing, int timeoutMilliseconds) override {
    std::array<pollfd, 2> wanted{};
    nfds_t count = 0;
    if (reading != NoPipe) wanted[count++] = {descriptor(reading), POLLIN, 0};
    if (writing != NoPipe) wanted[count++] = {descriptor(writing), POLLOUT, 0};
    int ready;
    do ready = ::poll(wanted.data(), count, timeoutMilliseconds);
    while (ready < 0 && errno == EINTR);
    PipeReadiness readiness;
    // A failed poll reports both ready: the read or send that follows meets
    // the error and reports it.
    if (ready < 0) return {reading != NoPipe, writing != NoPipe};
    for (nfds_t i = 0; i < count; ++i) {
      if (wanted[i].revents == 0) continue;
      if (wanted[i].events == POLLIN) readiness.readable = true;
      if (wanted[i].events == POLLOUT) readiness.writable = true;
    }
    return readiness;
  }

  std::uint64_t steadyMilliseconds() override {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::uint64_t>(now.tv_sec) * 1000 + static_cast<std::uint64_t>(now.tv_nsec) / 1000000;
  }

  int argumentCount() override { return argc_ > 0 ? argc_ - 1 : 0; }
  bool hasCommandLine() override { return argv_ != nullptr; }

  std::string_view argument(int n) override {
    if (n < 1 || n >= argc_) return {};
    const auto slot = static_cast<std::size_t>(n);
    return slot < measured_.size() ? measured_[slot] : std::string_view(argv_[n]);
  }
  // Defined here as well, so that no copy of the header's default compiled
  // elsewhere (with other flags) is called on this platform.
  std::string_view argumentShown(int n) override { return argument(n); }

  [[noreturn]] void exitProcess(int code) override {
    flushStandardStreams();
    // A console that is closed or gone cannot take the line; the exit code
    // still carries the verdict.
    writeAll(consoleFd_, {console_.data(), consoleSize_});
    // _exit: everything is flushed, and no destructor needs to run.
    _exit(code);
  }

 private:
  static int descriptor(FileHandle file) { return static_cast<int>(file); }

  static bool makeNonBlocking(int fd) {
    const int flags = fcntl(fd, F_GETFL);
    return flags >= 0 && fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0;
  }

  // Running out of descriptors or memory, or an I/O error, is the system's
  // failure; every other cause lies in the name.
  static OpenStatus openFailure(int error) {
    switch (error) {
      case ENOENT:
      case ENOTDIR: return OpenStatus::Absent;
      case EMFILE:
      case ENFILE:
      case ENOMEM:
      case EIO:
      case ENOSPC:
      case EOVERFLOW: return OpenStatus::SystemFault;
      default: return OpenStatus::Unusable;
    }
  }

  static FileIdentity identityOf(const struct stat& st) {
    return {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
  }

  static bool clearNonBlocking(int fd) {
    const int flags = fcntl(fd, F_GETFL);
    return flags >= 0 && fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0;
  }

  // A copy of `fd`; -1 where `fd` is closed, CopyFailed where the system
  // refused.
  static constexpr int CopyFailed = -2;
  static int copyDescriptor(int fd) {
    const int copy = fcntl(fd, F_DUPFD_CLOEXEC, ConsoleFd + 1);
    if (copy >= 0) return copy;
    return errno == EBADF ? -1 : CopyFailed;
  }

  static void closeCopy(int fd) {
    if (fd >= 0) ::close(fd);
  }

  // The null device, above the standard descriptors: opened into a closed
  // one, it would stand for that stream (a closed standard input would read
  // as empty).
  static int openNowhere() {
    int fd;
    do fd = ::open("/dev/null", O_WRONLY | O_NOCTTY | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    if (fd < 0 || fd > ConsoleFd) return fd;
    const int above = fcntl(fd, F_DUPFD_CLOEXEC, ConsoleFd + 1);
    ::close(fd);
    return above;
  }

  // Makes `to` a descriptor of what `from` is open on.
  static bool pointDescriptor(int from, int to) {
    if (from == to) return true;
    int result;
    do result = ::dup2(from, to);
    while (result < 0 && errno == EINTR);
    return result == to;
  }

  static bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
      ssize_t n = ::write(fd, bytes.data(), bytes.size());
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return false;
      bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
  }

  // Pieces are short (a glyph, a colour, a line end): one flush makes room.
  void appendConsole(std::string_view bytes) {
    if (bytes.size() > console_.size() - consoleSize_) {
      writeAll(consoleFd_, {console_.data(), consoleSize_});
      consoleSize_ = 0;
    }
    CHECKLIB_ASSERT(bytes.size() <= console_.size() - consoleSize_);
    std::memcpy(console_.data() + consoleSize_, bytes.data(), bytes.size());
    consoleSize_ += bytes.size();
  }

  int argc_ = 0;
  char** argv_ = nullptr;
  std::array<std::string_view, 6> measured_{};
  // The standard output and the console as the interface writes them: the
  // process's own descriptors until keepStandardStreams makes them copies.
  int outputFd_ = StandardOutputFd;
  int consoleFd_ = ConsoleFd;
  bool consoleIsTerminal_ = false;
  bool utf8_ = false;
  // Of a file written whole that held bytes: what it held and what this run
  // wrote; it is cut at its close if it wrote less.
  struct PendingCut {
    std::uint64_t held = 0;  // 0: no cut pending
    std::uint64_t written = 0;
  };
  static constexpr std::uint64_t UnknownLength = ~std::uint64_t{0};
  PendingCut* pendingCut(int fd) {
    if (fd < 0 || static_cast<std::size_t>(fd) >= pendingCuts_.size()) return nullptr;
    PendingCut& cut = pendingCuts_[static_cast<std::size_t>(fd)];
    return cut.held != 0 ? &cut : nullptr;
  }
  // By descriptor, below 256; a file on any other is emptied when writing
  // starts.
  std::array<PendingCut, 256> pendingCuts_{};
  std::size_t consoleSize_ = 0;
  std::array<char, 4096> console_{};
};

constinit PosixPlatform posixPlatform;

}  // namespace

constinit Platform* detail::installedPlatform = &posixPlatform;

bool isPathSeparator(char c) { return c == '/'; }

// std::set_terminate by a weak reference, null where the program links no
// exception runtime: nothing in it throws or calls std::terminate then, and
// a plain call would link that whole runtime (the personality routine, the
// demangler, some 70 KB) into every checker for nothing.
extern "C" std::terminate_handler checklibSetTerminateIfLinked(std::terminate_handler handler) noexcept
    __asm__("_ZSt13set_terminatePFvvE") __attribute__((weak));

void callOnTerminate(void (*handler)()) {
  if (checklibSetTerminateIfLinked != nullptr) checklibSetTerminateIfLinked(handler);
}

void callAtQuickExit(void (*handler)()) {
  // Fails only with the runtime's table of handlers full, which a checker
  // fills only on purpose.
  static_cast<void>(std::at_quick_exit(handler));
}

Platform& startSystemPlatform(int argc, char** argv) {
  posixPlatform.start(argc, argv);
  return posixPlatform;
}

}  // namespace checklib::platform
#endif
#if defined(__GLIBCXX__) && defined(__ELF__)
// ---- platform/standard_streams_glibcxx.cc
// Flushing what a checker printed before the process ends without running
// destructors, with GNU libstdc++ on an ELF system. The C streams are one
// call. The C++ standard streams are flushed only where the program has
// them: setting them up costs a start of the checker three times its
// instructions, so a checker that never uses iostreams must not link them.
// Each stream object is reached through a weak reference, which the linker
// leaves null unless the program links the object itself, and flushed by
// its buffer's pubsync(), which is inline and calls the buffer's own sync():
// nothing here makes the linker bring iostreams in.
#include <cstdio>
#include <cstring>
#include <ostream>  // the stream types; unlike <iostream>, it sets up no stream


// The objects behind std::cout, std::clog, std::wcout and std::wclog, by
// their names in the library.
extern std::ostream weakCout __asm__("_ZSt4cout") __attribute__((weak));
extern std::ostream weakClog __asm__("_ZSt4clog") __attribute__((weak));
extern std::wostream weakWcout __asm__("_ZSt5wcout") __attribute__((weak));
extern std::wostream weakWclog __asm__("_ZSt5wclog") __attribute__((weak));

namespace {

// A stream object lies in zeroed storage until the library constructs it
// (and is never destroyed): its first word, the pointer to its class's
// table, is null until then, in a program that links the object without
// using it (a dynamic one finds it in the shared library).
template <typename Stream>
bool isLive(const Stream* stream) {
  if (stream == nullptr) return false;
  const void* table = nullptr;
  std::memcpy(&table, static_cast<const void*>(stream), sizeof table);
  return table != nullptr;
}

template <typename Stream>
void flushIfLinked(Stream* stream) {
  if (!isLive(stream)) return;
  if (auto* buffer = stream->rdbuf(); buffer != nullptr) buffer->pubsync();
}

}  // namespace

namespace checklib::platform {

void flushStandardStreams() {
  // The C++ streams first: one that is not synchronised with stdio hands its
  // bytes on to the system when flushed; a synchronised one writes through
  // the C streams, flushed next.
  flushIfLinked(&weakCout);
  flushIfLinked(&weakClog);
  flushIfLinked(&weakWcout);
  flushIfLinked(&weakWclog);
  std::fflush(nullptr);
}

}  // namespace checklib::platform
#else
// ---- platform/standard_streams_portable.cc
// Flushing what a checker printed before the process ends without running
// destructors, on any system: the C streams in one call, and the C++
// standard streams through their own flush. A program linked with this file
// has the C++ streams set up at every start, used or not.
#include <cstdio>
#include <iostream>


namespace checklib::platform {

void flushStandardStreams() {
  // The C++ streams first: one that is not synchronised with stdio hands its
  // bytes on to the system when flushed; a synchronised one writes through
  // the C streams, flushed next.
  std::cout.flush();
  std::clog.flush();
  std::wcout.flush();
  std::wclog.flush();
  std::fflush(nullptr);
}

}  // namespace checklib::platform
#endif
// ---- textutil/textutil.cc

namespace checklib {

Text255 trimSpaces(Text255 text) {
  std::size_t first = 0;
  while (first < text.size() && text[first] == ' ') ++first;
  std::size_t last = text.size();
  while (last > first && text[last - 1] == ' ') --last;
  text.removePrefixSuffix(first, text.size() - last);
  return text;
}

namespace {

constexpr std::uint8_t upper866(std::uint8_t b) {
  if (b >= 0x61 && b <= 0x7A) return static_cast<std::uint8_t>(b - 0x20);  // a-z
  if (b >= 0xA0 && b <= 0xAF) return static_cast<std::uint8_t>(b - 0x20);  // а-п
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

std::uint8_t foldedLetter(std::uint8_t byte, TextEncoding encoding) {
  if (byte >= 'a' && byte <= 'z') return static_cast<std::uint8_t>(byte - 0x20);
  return encoding == TextEncoding::Utf8 ? byte : upper866(byte);
}

}  // namespace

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
// ---- textutil/judge_texts.cc
// The texts of the judges that read UTF-8 (the kattis and cms protocols).
// ---- textutil/judge_texts.h
// The texts judges are given: the classic result file, and the texts of the
// judges that read UTF-8 (the kattis and cms protocols). Each is built in
// memory and written at once.
#ifndef CHECKLIB_TEXTUTIL_JUDGE_TEXTS_H_
#define CHECKLIB_TEXTUTIL_JUDGE_TEXTS_H_

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <string_view>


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

#endif  // CHECKLIB_TEXTUTIL_JUDGE_TEXTS_H_

#include <charconv>

// ---- textutil/cp866.h
// Code page 866 as UTF-8: the characters the PC screen shows for each byte,
// control bytes included (they are shown as glyphs, never obeyed).
#ifndef CHECKLIB_PLATFORM_CP866_H_
#define CHECKLIB_PLATFORM_CP866_H_

#include <array>
#include <string_view>

namespace checklib::platform {

inline constexpr std::array<std::string_view, 256> cp866Utf8 = {
    " ", "\xE2\x98\xBA", "\xE2\x98\xBB", "\xE2\x99\xA5", "\xE2\x99\xA6", "\xE2\x99\xA3", "\xE2\x99\xA0", "\xE2\x80\xA2",  // 0x00
    "\xE2\x97\x98", "\xE2\x97\x8B", "\xE2\x97\x99", "\xE2\x99\x82", "\xE2\x99\x80", "\xE2\x99\xAA", "\xE2\x99\xAB", "\xE2\x98\xBC",  // 0x08
    "\xE2\x96\xBA", "\xE2\x97\x84", "\xE2\x86\x95", "\xE2\x80\xBC", "\xC2\xB6", "\xC2\xA7", "\xE2\x96\xAC", "\xE2\x86\xA8",  // 0x10
    "\xE2\x86\x91", "\xE2\x86\x93", "\xE2\x86\x92", "\xE2\x86\x90", "\xE2\x88\x9F", "\xE2\x86\x94", "\xE2\x96\xB2", "\xE2\x96\xBC",  // 0x18
    " ", "!", "\x22", "#", "$", "%", "&", "'",  // 0x20
    "(", ")", "*", "+", ",", "-", ".", "/",  // 0x28
    "0", "1", "2", "3", "4", "5", "6", "7",  // 0x30
    "8", "9", ":", ";", "<", "=", ">", "\x3F",  // 0x38
    "@", "A", "B", "C", "D", "E", "F", "G",  // 0x40
    "H", "I", "J", "K", "L", "M", "N", "O",  // 0x48
    "P", "Q", "R", "S", "T", "U", "V", "W",  // 0x50
    "X", "Y", "Z", "[", "\x5C", "]", "^", "_",  // 0x58
    "`", "a", "b", "c", "d", "e", "f", "g",  // 0x60
    "h", "i", "j", "k", "l", "m", "n", "o",  // 0x68
    "p", "q", "r", "s", "t", "u", "v", "w",  // 0x70
    "x", "y", "z", "{", "|", "}", "~", "\xE2\x8C\x82",  // 0x78
    "\xD0\x90", "\xD0\x91", "\xD0\x92", "\xD0\x93", "\xD0\x94", "\xD0\x95", "\xD0\x96", "\xD0\x97",  // 0x80
    "\xD0\x98", "\xD0\x99", "\xD0\x9A", "\xD0\x9B", "\xD0\x9C", "\xD0\x9D", "\xD0\x9E", "\xD0\x9F",  // 0x88
    "\xD0\xA0", "\xD0\xA1", "\xD0\xA2", "\xD0\xA3", "\xD0\xA4", "\xD0\xA5", "\xD0\xA6", "\xD0\xA7",  // 0x90
    "\xD0\xA8", "\xD0\xA9", "\xD0\xAA", "\xD0\xAB", "\xD0\xAC", "\xD0\xAD", "\xD0\xAE", "\xD0\xAF",  // 0x98
    "\xD0\xB0", "\xD0\xB1", "\xD0\xB2", "\xD0\xB3", "\xD0\xB4", "\xD0\xB5", "\xD0\xB6", "\xD0\xB7",  // 0xA0
    "\xD0\xB8", "\xD0\xB9", "\xD0\xBA", "\xD0\xBB", "\xD0\xBC", "\xD0\xBD", "\xD0\xBE", "\xD0\xBF",  // 0xA8
    "\xE2\x96\x91", "\xE2\x96\x92", "\xE2\x96\x93", "\xE2\x94\x82", "\xE2\x94\xA4", "\xE2\x95\xA1", "\xE2\x95\xA2", "\xE2\x95\x96",  // 0xB0
    "\xE2\x95\x95", "\xE2\x95\xA3", "\xE2\x95\x91", "\xE2\x95\x97", "\xE2\x95\x9D", "\xE2\x95\x9C", "\xE2\x95\x9B", "\xE2\x94\x90",  // 0xB8
    "\xE2\x94\x94", "\xE2\x94\xB4", "\xE2\x94\xAC", "\xE2\x94\x9C", "\xE2\x94\x80", "\xE2\x94\xBC", "\xE2\x95\x9E", "\xE2\x95\x9F",  // 0xC0
    "\xE2\x95\x9A", "\xE2\x95\x94", "\xE2\x95\xA9", "\xE2\x95\xA6", "\xE2\x95\xA0", "\xE2\x95\x90", "\xE2\x95\xAC", "\xE2\x95\xA7",  // 0xC8
    "\xE2\x95\xA8", "\xE2\x95\xA4", "\xE2\x95\xA5", "\xE2\x95\x99", "\xE2\x95\x98", "\xE2\x95\x92", "\xE2\x95\x93", "\xE2\x95\xAB",  // 0xD0
    "\xE2\x95\xAA", "\xE2\x94\x98", "\xE2\x94\x8C", "\xE2\x96\x88", "\xE2\x96\x84", "\xE2\x96\x8C", "\xE2\x96\x90", "\xE2\x96\x80",  // 0xD8
    "\xD1\x80", "\xD1\x81", "\xD1\x82", "\xD1\x83", "\xD1\x84", "\xD1\x85", "\xD1\x86", "\xD1\x87",  // 0xE0
    "\xD1\x88", "\xD1\x89", "\xD1\x8A", "\xD1\x8B", "\xD1\x8C", "\xD1\x8D", "\xD1\x8E", "\xD1\x8F",  // 0xE8
    "\xD0\x81", "\xD1\x91", "\xD0\x84", "\xD1\x94", "\xD0\x87", "\xD1\x97", "\xD0\x8E", "\xD1\x9E",  // 0xF0
    "\xC2\xB0", "\xE2\x88\x99", "\xC2\xB7", "\xE2\x88\x9A", "\xE2\x84\x96", "\xC2\xA4", "\xE2\x96\xA0", "\xC2\xA0",  // 0xF8
};

}  // namespace checklib::platform

#endif  // CHECKLIB_PLATFORM_CP866_H_
// ---- textutil/utf8.h
// UTF-8 as the console and the XML result form take it: which bytes make a
// valid sequence, and how console text is shown when it is UTF-8.
#ifndef CHECKLIB_PLATFORM_UTF8_H_
#define CHECKLIB_PLATFORM_UTF8_H_

#include <cstddef>
#include <string_view>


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

#endif  // CHECKLIB_PLATFORM_UTF8_H_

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
// ---- textutil/result_text.cc
// The classic result file's text. Apart from the UTF-8 texts, so that a
// classic checker links none of them.
// ---- textutil/hex_digits.h
// The digits of hexadecimal forms (\xHH in a quoted word, &#xHHH; in XML),
// upper case, for every text that writes one.
#ifndef CHECKLIB_TEXTUTIL_HEX_DIGITS_H_
#define CHECKLIB_TEXTUTIL_HEX_DIGITS_H_

namespace checklib {

inline constexpr char HexDigits[] = "0123456789ABCDEF";

}  // namespace checklib

#endif  // CHECKLIB_TEXTUTIL_HEX_DIGITS_H_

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
// ---- checklib/reading/byte_source.cc

#include <cstring>
#include <span>


namespace checklib::reading {

using platform::OpenStatus;

// Written at the data's end, which for a full chunk is the padding's first
// byte: the padding stays zero.
static_assert(ByteSource::Sentinel == 0);

OpenStatus ByteSource::open(std::string_view name, DataEnd dataEnd) {
  close();
  platform::FileHandle handle = 0;
  const OpenStatus status = platform::platform().openForReading(name, handle);
  return bind(status, handle, dataEnd);
}

OpenStatus ByteSource::openStandardInput(DataEnd dataEnd) {
  close();
  platform::FileHandle handle = 0;
  const OpenStatus status = platform::platform().openStandardInput(handle);
  return bind(status, handle, dataEnd);
}

void ByteSource::attach(std::intptr_t handle, DataEnd dataEnd) {
  close();
  reader_ = nullptr;
  bind(OpenStatus::Ok, handle, dataEnd);
}

OpenStatus ByteSource::bind(OpenStatus status, std::intptr_t handle, DataEnd dataEnd) {
  clear();
  base_ = 0;
  dataEnded_ = failed_ = false;
  markerEndsData_ = dataEnd == DataEnd::AtMarker;
  if (status != OpenStatus::Ok) {
    dataEnded_ = true;
    return status;
  }
  handle_ = handle;
  open_ = true;
  return OpenStatus::Ok;
}

void ByteSource::clear() {
  next_ = end_ = searchedTo_ = 0;
  buffer_[ReadBehind] = Sentinel;
}

void ByteSource::close() {
  if (!open_) return;
  platform::platform().closeForReading(handle_);
  reader_ = nullptr;
  open_ = false;
  dataEnded_ = true;
  clear();
}

std::size_t ByteSource::readChunkAt(std::size_t at) {
  const std::span<std::uint8_t> room(buffer_.data() + ReadBehind + at, BufferSize - at);
  std::size_t got = 0;
  const platform::IoStatus status =
      reader_ != nullptr ? reader_->readChunk(handle_, room, got) : platform::platform().readChunk(handle_, room, got);
  if (status != platform::IoStatus::Ok) {
    failed_ = dataEnded_ = true;
    return 0;
  }
  if (got > room.size()) got = room.size();  // a platform that overstates is not trusted
  if (got == 0) dataEnded_ = true;
  return got;
}

bool ByteSource::refill() {
  if (dataEnded_ || !open_) return false;
  base_ += end_;
  clear();
  end_ = readChunkAt(0);
  if (end_ == 0) return false;
  endAtMarkerFrom(0);
  return end_ != 0;
}

void ByteSource::endAtMarkerFrom(std::size_t position) {
  // A 0x1A byte ends the data; nothing at or after it is ever delivered.
  const std::uint8_t* const data = buffer_.data() + ReadBehind;
  if (const void* marker = markerEndsData_ ? std::memchr(data + position, 0x1A, end_ - position) : nullptr) {
    end_ = static_cast<std::size_t>(static_cast<const std::uint8_t*>(marker) - data);
    dataEnded_ = true;
  }
  searchedTo_ = end_;
  buffer_[ReadBehind + end_] = Sentinel;
}

bool ByteSource::readMoreUnsearched(std::size_t keepAtMost) {
  // The byte before buffered() moves with the rest: it is a stream's
  // look-ahead.
  const std::size_t kept = end_ - next_ + 1;
  if (dataEnded_ || !open_ || next_ == 0 || kept > keepAtMost + 1) return false;
  std::uint8_t* const data = buffer_.data() + ReadBehind;
  std::memmove(data, data + next_ - 1, kept);
  base_ += next_ - 1;
  next_ = 1;
  end_ = searchedTo_ = kept;
  const std::size_t got = readChunkAt(kept);
  end_ += got;
  if (!markerEndsData_) searchedTo_ = end_;
  buffer_[ReadBehind + end_] = Sentinel;
  return got != 0;
}

void ByteSource::searchFrom(std::size_t position) {
  if (searchedTo_ == end_) return;
  endAtMarkerFrom(position > searchedTo_ ? position : searchedTo_);
}

}  // namespace checklib::reading
// ---- checklib/reading/input_stream.cc
#include <algorithm>
#include <cstdlib>
#include <cstring>

// ---- checklib/reading/input_stream_internal.h
// What the library's other parts and its tests may do to a stream beyond the
// public calls: open it on a pipe, close its file, drop a long word, put it
// back as it was before it was first opened.
#ifndef CHECKLIB_INPUT_STREAM_INTERNAL_H_
#define CHECKLIB_INPUT_STREAM_INTERNAL_H_

#include <cstdint>
#include <cstdlib>


namespace checklib {

using detail::isBlankByte;

class StreamInternals {
 public:
  // Opens a stream on a name that lives as long as the process (an
  // argument), which is then never copied; its data ends as `dataEnd` says.
  static void openArgument(InputStream& stream, std::string_view fileName, StreamRole role,
                           std::string_view shownName, reading::DataEnd dataEnd) {
    stream.bindOpened(stream.file_.open(fileName, dataEnd), role, shownName);
  }

  // The same for the standard input, the name messages quote being `shownName`.
  static void openStandardInput(InputStream& stream, StreamRole role, std::string_view shownName,
                                reading::DataEnd dataEnd) {
    stream.bindOpened(stream.file_.openStandardInput(dataEnd), role, shownName);
  }

  // Binds the stream to `handle`, the reading end of a pipe opened by the
  // platform (an interactor's view of the contestant's output), in pipe
  // mode: a token is complete once its delimiter has arrived, and no call
  // waits for a byte past what it consumes.
  //   - Opening reads nothing.
  //   - readInt, readInts, readReal, readWord and expectWord return as soon
  //     as the blank after the word has come, which stays the look-ahead.
  //   - readLine, readLongLine and skipLine return once the line end has
  //     come, nextChar() and skipBytes() once their bytes have: the byte
  //     after is read only when a call asks for it. A CR that ends what has
  //     come so far ends the line; a LF that follows it is taken with it.
  //   - seekEnd(), skipChars() and every read load that byte first, and so
  //     wait for it (or for the end of data) as a file's reads never need to.
  //   - Until then currentChar() is a blank that stands for it, atEnd() is
  //     false and window() is empty. line() and lastLine() are as a file's,
  //     but that a CR taken by nextChar() or skipBytes() whose next byte has
  //     not come counts as a line end until a LF after it is loaded.
  // Each read of the pipe takes what it holds, never waiting to fill the
  // buffer; the quick integer scan's reads past the data are of memory only.
  // The data ends as runSettings.dataEnd says; close the stream with
  // closeFile().
  static void openPipe(InputStream& stream, std::intptr_t handle, StreamRole role,
                       std::string_view shownName) {
    stream.openPipe(handle, role, shownName);
  }

  // A pipe's later chunks read through `reader` (see reading::ChunkReader).
  static void readPipeThrough(InputStream& stream, reading::ChunkReader* reader) { stream.file_.readThrough(reader); }

  // Through the platform installed now: the one that opened the file.
  static void closeFile(InputStream& stream) { stream.file_.close(); }

  // The bytes held beyond the read buffer for a long word.
  static std::size_t longWordCapacity(const InputStream& stream) { return stream.longWordCapacity_; }

  static void releaseLongWord(InputStream& stream) {
    std::free(stream.longWord_);
    stream.longWord_ = nullptr;
    stream.longWordCapacity_ = 0;
  }

  static void releaseInts(InputStream& stream) {
    std::free(stream.ints_);
    stream.ints_ = nullptr;
    stream.intsCapacity_ = 0;
  }

  // As the stream is when the process starts, for tests that run several
  // checker runs in one process; the file is closed first.
  static void reset(InputStream& stream) {
    closeFile(stream);
    releaseLongWord(stream);
    releaseInts(stream);
    stream.current_ = EndMarker;
    stream.unloaded_ = true;
    stream.pipe_ = false;
    stream.lfAfterCr_ = false;
    stream.opened_ = false;
    stream.name_ = {};
    stream.nameCopy_ = {};
    stream.role_ = StreamRole::Input;
    stream.countedTo_ = nullptr;
    stream.lineEnds_ = 0;
    stream.crPending_ = false;
    stream.lastWordEnd_ = InputStream::NoWordEnd;
    stream.lastWordLine_ = 0;
  }

  // Whether the stream was ever opened, by start-up or by open().
  static bool neverOpened(const InputStream& stream) { return stream.neverOpened(); }
};

}  // namespace checklib

#endif  // CHECKLIB_INPUT_STREAM_INTERNAL_H_
// ---- checklib/reading/line_feeds.h
// Counting the LFs of a run of bytes: every run over a big file pays for it,
// a buffer at a time, so it is written for the processor where that pays.
// The build picks the file: line_feeds_sse2.cc on x86-64, else
// line_feeds_portable.cc.
#ifndef CHECKLIB_LINE_FEEDS_H_
#define CHECKLIB_LINE_FEEDS_H_

#include <cstddef>
#include <cstdint>

namespace checklib {

// How many of the `size` bytes from `from` are LFs.
std::uint64_t countLineFeeds(const std::uint8_t* from, std::size_t size);

}  // namespace checklib

#endif  // CHECKLIB_LINE_FEEDS_H_
// ---- checklib/verdict/finish_internal.h
// What finish() decides, as plain functions, so that it can be tested without
// ending a process.
#ifndef CHECKLIB_FINISH_INTERNAL_H_
#define CHECKLIB_FINISH_INTERNAL_H_

#include <optional>
#include <string_view>


namespace checklib {

// How a code is reported: its title, the title's colour, and the code and
// comment that the reports carry from then on.
struct Verdict {
  ResultCode code;
  std::string_view title;
  platform::ConsoleColor color;
  const Text255& comment;  // the caller's, or a fixed one; never copied
};

// The verdict for codes 0 to 4; nothing for any other value.
std::optional<Verdict> verdictFor(ResultCode code, const Text255& comment);
// The verdict refers to the comment, which must outlive it.
std::optional<Verdict> verdictFor(ResultCode code, Text255&& comment) = delete;

// Drops the team message given, for tests that run several checker runs in
// one process.
void forgetTeamMessage();

// Set when start-up begins. Before that, a finish() with none of the three
// streams ever opened is a Fail NotStartedComment: the checker skipped
// start-up, and no verdict of it may stand.
extern bool startUpBegun;

// How an accepted verdict is checked before it stands: by default
// outputFile must hold nothing but blanks more; an interactor installs a
// check of its own, which may add a note to the comment. A stream returned
// (left at the first byte of the data it holds beyond blanks) turns the
// accept into ExtraOutput; null lets it stand.
using AcceptCheck = const InputStream* (*)(Text255& comment);
void setAcceptCheck(AcceptCheck check);

// Ends the run as finish() does, with a verdict the library decided rather
// than the checker (a failed read of the contestant's output, a query
// limit): the checker's team message does not go with it, and the contestant
// sees the judge's own text for the verdict.
[[noreturn]] void finishByLibrary(ResultCode code, const Text255& comment);

// Ends the run as an accept turned down for data left in `stream`, which is
// at the first byte of that data: the protocol's fixed comment, or
// extraDataComment(stream) for the judges and the contestant alike (it
// speaks of the contestant's output only).
[[noreturn]] void finishWithDataLeft(const InputStream& stream);

// The comment of an accept turned down for data left in `stream`, which is
// at the first byte of that data: 'Extra data in the output: line L, "W"',
// W that byte's word (up to the next blank, as far as it is in memory),
// quoted as a stream quotes words.
Text255 extraDataComment(const InputStream& stream);

// Stops the net that turns a process end without a verdict into a Fail, for
// tests that run many checker runs in one process.
void disarmNoVerdictNet();

}  // namespace checklib

#endif  // CHECKLIB_FINISH_INTERNAL_H_
// ---- checklib/verdict/run_settings_internal.h
// How this run was called, as start-up and the protocol read the command
// line: what the reports of the verdict and the streams a checker opens
// later follow. Nothing a checker includes can reach it.
#ifndef CHECKLIB_VERDICT_RUN_SETTINGS_INTERNAL_H_
#define CHECKLIB_VERDICT_RUN_SETTINGS_INTERNAL_H_

#include <string_view>


namespace checklib {

struct RunSettings {
  // Whether the command line names a result file; an empty name is a name
  // too, one that cannot be created.
  bool resultFileNamed = false;
  // Used whole to create the file, so it is a view: the text it names (the
  // process arguments) must outlive the run.
  std::string_view resultFileName;
  bool xmlResult = false;
  TextEncoding textEncoding = TextEncoding::Cp866;
  // Where the data of the files a checker opens itself ends: the rule the
  // protocol gave the three streams.
  reading::DataEnd dataEnd = reading::DataEnd::AtMarker;
  // Whether the checker takes options of its own (acceptOptions()).
  bool optionsAccepted = false;
};
extern RunSettings runSettings;

}  // namespace checklib

#endif  // CHECKLIB_VERDICT_RUN_SETTINGS_INTERNAL_H_
// ---- platform/contract.h
// Checks of the contracts that the library's own callers must keep (room in
// a buffer, a count within its bounds), where they are cheap to test: on in
// Debug and sanitizer builds, where the build defines
// CHECKLIB_CHECK_CONTRACTS, and compiled away in the others, so that no
// shipped path pays for them. A broken contract is a bug of the library,
// never of a file or a command line: it says where on standard error and
// aborts. Internal: never installed, never included by a public header.
#ifndef CHECKLIB_PLATFORM_CONTRACT_H_
#define CHECKLIB_PLATFORM_CONTRACT_H_

#include <cstdio>
#include <cstdlib>

namespace checklib::platform {

[[noreturn]] inline void contractBroken(const char* condition, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: contract broken: %s\n", file, line, condition);
  std::abort();
}

}  // namespace checklib::platform

#if defined(CHECKLIB_CHECK_CONTRACTS)
#define CHECKLIB_ASSERT(condition) \
  ((condition) ? static_cast<void>(0) : ::checklib::platform::contractBroken(#condition, __FILE__, __LINE__))
#else
// Not evaluated, but still compiled, so that a check cannot rot unseen.
#define CHECKLIB_ASSERT(condition) static_cast<void>(sizeof(static_cast<bool>(condition)))
#endif

#endif  // CHECKLIB_PLATFORM_CONTRACT_H_

namespace checklib {

// Set up before the program runs: no start-up cost, whatever the buffer size.
constinit InputStream inputFile;
constinit InputStream outputFile;
constinit InputStream answerFile;

void InputStream::open(std::string_view fileName, StreamRole streamRole) {
  open(fileName, streamRole, fileName);
}

void InputStream::open(std::string_view fileName, StreamRole streamRole, std::string_view shownName) {
  nameCopy_.assign(shownName);
  openNamed(fileName, streamRole, nameCopy_.view());
}

void InputStream::openNamed(std::string_view fileName, StreamRole streamRole, std::string_view shownName) {
  pipe_ = false;
  bindOpened(file_.open(fileName, runSettings.dataEnd), streamRole, shownName);
}

void InputStream::openPipe(std::intptr_t handle, StreamRole streamRole, std::string_view shownName) {
  pipe_ = true;
  file_.attach(handle, runSettings.dataEnd);
  bindOpened(platform::OpenStatus::Ok, streamRole, shownName);
}

void InputStream::bindOpened(platform::OpenStatus status, StreamRole streamRole, std::string_view shownName) {
  name_ = shownName;
  role_ = streamRole;
  current_ = EndMarker;
  unloaded_ = true;
  lfAfterCr_ = false;
  if (longWord_ != nullptr) StreamInternals::releaseLongWord(*this);
  opened_ = status == platform::OpenStatus::Ok;
  countedTo_ = file_.buffered();
  lineEnds_ = 0;
  crPending_ = false;
  lastWordEnd_ = NoWordEnd;
  lastWordLine_ = 0;
  endedOnLineEnd_ = false;
  intName_ = {};
  intElement_ = 0;
  if (status != platform::OpenStatus::Ok) {
    // Only what the contestant's program made is the contestant's fault; a
    // jury file that is absent reads as empty (its answer may be optional),
    // one that is there but unreadable stops the judging, and so does a
    // system that fails.
    if (status == platform::OpenStatus::SystemFault)
      streamFail(ResultCode::Fail, "Read error" + Text255(name_));
    if (role_ == StreamRole::Output)
      streamFail(ResultCode::PresentationError, "File not found " + Text255(name_));
    if (status != platform::OpenStatus::Absent) streamFail(ResultCode::Fail, "Read error" + Text255(name_));
    return;
  }
  // The first byte is loaded now, or in a pipe when a read asks for it.
  current_ = UnloadedLookAhead;
  if (pipe_) return;
  unloaded_ = false;
  loadAfterRefill();
}

void InputStream::advanceOverRefill(bool loading) {
  // Every buffered byte is consumed now, and the refill replaces them.
  if (lastWordEnd_ != NoWordEnd) settleLastWord();
  countLineEnds(file_.buffered());
  if (pipe_ && !loading) {
    // A pipe's next byte may be sent only once the reader has answered what
    // came before it: it is read when a read asks for it.
    current_ = UnloadedLookAhead;
    unloaded_ = true;
    return;
  }
  loadAfterRefill();
}

void InputStream::loadAfterRefill() {
  for (;;) {
    // Kept before the refill replaces it: at the end of data, the last byte.
    const std::uint8_t last = file_.buffered()[-1];
    endedOnLineEnd_ = last == '\n' || last == '\r';
    if (file_.atEnd()) {
      if (file_.failed()) streamFail(ResultCode::Fail, "Read error" + Text255(name_));
      current_ = EndMarker;
      unloaded_ = true;
      lfAfterCr_ = false;
      countedTo_ = file_.buffered();
      return;
    }
    countedTo_ = file_.buffered();
    // The LF of a CR LF that skipLine() took is consumed, and counted later
    // as the CR's line end.
    if (lfAfterCr_) {
      lfAfterCr_ = false;
      if (*file_.buffered() == '\n') {
        file_.consume(1);
        if (file_.bufferedSize() == 0) {
          countLineEnds(file_.buffered());
          continue;
        }
      }
    }
    break;
  }
  current_ = file_.takeByte();
  unloaded_ = false;
}

std::uint8_t InputStream::nextCharOverRefill() {
  loadLookAhead();
  const std::uint8_t taken = current_;
  if (!atEnd()) advance();
  return taken;
}

void InputStream::skipNothingOrFail(std::size_t n) const {
  if (n == 0) return;
  finish(ResultCode::Fail, text("skipBytes(", n, ") beyond the ", window().size(), " bytes of the window") +
                               (role_ == StreamRole::Output ? Text255() : " (" + Text255(name_) + ")"));
}

void InputStream::countLineEndsUpTo(const std::uint8_t* end) const {
  const std::uint8_t* from = countedTo_;
  const auto size = static_cast<std::size_t>(end - from);
  std::uint64_t ends = 0;
  if (crPending_ && from[0] != '\n') ++ends;
  // Every run over a big file pays for this. CRs are rare, so lone ones (a
  // CR whose next byte, within the range, is not a LF) are looked for only
  // from the first CR on.
  ends += countLineFeeds(from, size);
  if (const void* cr = std::memchr(from, '\r', size - 1); cr != nullptr) {
    for (auto i = static_cast<std::size_t>(static_cast<const std::uint8_t*>(cr) - from); i + 1 < size; ++i)
      ends += static_cast<std::uint64_t>(from[i] != '\n' && endsLine(from[i], from[i + 1]));
  }
  crPending_ = from[size - 1] == '\r';
  lineEnds_ += ends;
  countedTo_ = end;
}

void InputStream::skipCountedBytes(std::size_t n, std::uint64_t lineEnds) {
  const std::span<const std::uint8_t> bytes = window();
  if (n - 1 >= bytes.size()) return skipNothingOrFail(n);
  // What was consumed before is counted first, a CR last among it decided by
  // the first skipped byte; the caller's count stands for the rest.
  countLineEnds(bytes.data());
  if (crPending_ && bytes[0] != '\n') ++lineEnds_;
  crPending_ = false;
  lineEnds_ += lineEnds;
  countedTo_ = bytes.data() + n;
  file_.consume(n - 1);
  advance();
}

std::uint64_t InputStream::line() const {
  // An unloaded look-ahead leaves nothing buffered uncounted.
  if (!unloaded_) countLineEnds(file_.buffered() - 1);
  // A CR last consumed ends a line unless the look-ahead is its LF.
  return lineEnds_ + (crPending_ && current_ != '\n' ? 2 : 1);
}

std::uint64_t InputStream::lineAt(const std::uint8_t* at) const {
  if (countedTo_ <= at) {
    countLineEnds(at);
    return lineEnds_ + (crPending_ && *at != '\n' ? 2 : 1);
  }
  // Counted past it already: the line ends between are taken off again. A
  // CR last among them was counted only if it is not pending (a caller of
  // skipBytes counted it by the byte after it, at countedTo_).
  std::uint64_t ends = 0;
  for (const std::uint8_t* p = at; p < countedTo_; ++p) {
    if (p + 1 == countedTo_ && *p == '\r' && crPending_) continue;
    ends += static_cast<std::uint64_t>(endsLine(*p, p[1]));
  }
  return lineEnds_ - ends + 1;
}

void InputStream::settleLastWord() {
  lastWordLine_ = lastLine();
  lastWordEnd_ = NoWordEnd;
}

std::uint64_t InputStream::lastLine() const {
  // The byte after the word was the look-ahead, just before position().
  return lastWordEnd_ != NoWordEnd ? lineAt(file_.at(lastWordEnd_) - 1) : lastWordLine_;
}

Text255 InputStream::endOfDataPlace() const {
  if (file_.offset() == 0) return Text255("line 1");
  return text("after line ", line() - (endedOnLineEnd_ ? 1 : 0));
}

void InputStream::failIfNeverOpened() const {
  if (neverOpened()) finish(ResultCode::Fail, NotStartedComment);
}

void InputStream::streamFail(ResultCode code, const Text255& message) const {
  // The stream's verdict, not the checker's: a team message given for
  // another one must not go with it.
  if (role_ == StreamRole::Output) finishByLibrary(code, message);
  finish(ResultCode::Fail, message + " (" + Text255(name_) + ")");
}

Text255 InputStream::readUntil(const CharSet& skip, const CharSet& stop) {
  const CharSet skipped = dataBytes(skip);
  const CharSet stopping = dataBytes(stop);
  loadLookAhead();
  while (!atEnd() && skipped.contains(current_)) advanceLoading();
  if (atEnd()) failIfNeverOpened();
  if (atEnd() && !stop.contains(EndMarker)) {
    streamFail(ResultCode::PresentationError, "Unexpected end-of-file");
  }
  Text255 text;
  while (!atEnd() && !stopping.contains(current_)) {
    if (text.full()) streamFail(ResultCode::PresentationError, "Line too long");
    text.push(current_);
    // The bytes after the look-ahead that are already buffered are taken in
    // one run, without an end-of-data test for each.
    const std::uint8_t* run = file_.buffered();
    const std::size_t room = std::min(file_.bufferedSize(), Text255::MaxLength - text.size());
    std::size_t taken = 0;
    while (taken < room && !stopping.contains(run[taken])) ++taken;
    text.append(std::string_view(reinterpret_cast<const char*>(run), taken));
    file_.consume(taken);
    advanceLoading();
  }
  return text;
}

template <typename Skipped>
void InputStream::skipWhile(Skipped skipped) {
  loadLookAhead();
  while (!atEnd() && skipped(current_)) {
    const std::uint8_t* run = file_.buffered();
    const std::size_t size = file_.bufferedSize();
    std::size_t taken = 0;
    while (taken < size && skipped(run[taken])) ++taken;
    file_.consume(taken);
    advanceLoading();
  }
}

void InputStream::skipChars(const CharSet& set) {
  const CharSet skipped = dataBytes(set);
  skipWhile([&skipped](std::uint8_t byte) { return skipped.contains(byte); });
}

bool InputStream::seekEndOverBlanks() {
  // skipChars(Blanks), with the set's test spelt out.
  skipWhile(isBlankByte);
  return atEnd();
}

void InputStream::skipLine() {
  loadLookAhead();
  while (!atEnd() && current_ != '\n' && current_ != '\r') advanceLoading();
  takeLineEnd();
}

void InputStream::takeLineEnd() {
  // In a pipe, the byte after the line end is not waited for: a LF after a
  // CR that ends what has come so far is taken when it comes.
  if (current_ == '\r') {
    advance();
    if (lookAheadUnloaded()) [[unlikely]] {
      lfAfterCr_ = true;
      return;
    }
  }
  if (current_ == '\n') advance();
}

Text255 InputStream::readLine() {
  Text255 text = readUntil(CharSet{}, LineEnds);
  // Stopped at a line end, or at the end of data.
  takeLineEnd();
  return text;
}

namespace detail {

void BulkReading::readMoreIfShort(InputStream& stream) {
  // A pipe's reader may not wait for bytes it was not asked for; an
  // unloaded stream has no window to go on with.
  if (stream.pipe_ || stream.unloaded_ || stream.window().size() >= RefillBelow) return;
  // The move keeps the look-ahead and what follows it: what lies before is
  // counted and the last word's line settled first.
  if (stream.lastWordEnd_ != InputStream::NoWordEnd) stream.settleLastWord();
  stream.countLineEnds(stream.file_.buffered() - 1);
  stream.file_.readMoreUnsearched(RefillBelow);
  // Moved or not, the count has reached the look-ahead; a read error is
  // reported where the data read before it ends, as a refill's is.
  stream.countedTo_ = stream.file_.buffered() - 1;
}

void BulkReading::take(InputStream& stream, BulkTaken taken) {
  if (stream.unloaded_) return;
  CHECKLIB_ASSERT(taken.bytes <= stream.window().size());
  CHECKLIB_ASSERT(!stream.file_.markerEndsData() || std::memchr(stream.window().data(), 0x1A, taken.bytes) == nullptr);
  // The look-ahead is at position() - 1; the byte after the taken ones
  // becomes the next look-ahead, once the rest is searched.
  stream.file_.searchFrom(stream.file_.position() - 1 + taken.bytes);
  if (taken.bytes != 0) stream.skipBytes(taken.bytes, taken.lineEnds);
}

}  // namespace detail

}  // namespace checklib
// ---- checklib/reading/read_real.cc
// Reals read from a stream, apart from words and integers: the conversion
// brings in much of the C++ runtime, which a checker that reads no reals
// should neither link nor set up.
// ---- checklib/reading/real_scan.h
// One pass over a real's bytes: the form checked, the digits gathered and
// the value converted as each byte is read once. The token layer's scanReal
// runs it over a word; a stream runs it inline over its buffer, where the
// word's end is where the form stops.
#ifndef CHECKLIB_READING_REAL_SCAN_H_
#define CHECKLIB_READING_REAL_SCAN_H_

#include <algorithm>  // std::min
#include <bit>        // std::countr_zero
#include <cfloat>     // FLT_EVAL_METHOD
#include <cstddef>
#include <cstdint>

// ---- checklib/reading/tokens.h
// The token layer under the checker's streams and the validator: integers,
// reals and words scanned, and words quoted in messages, by code written
// once. Where the two readers differ (which reals they take, which bytes make
// a word, how a quoted byte is shown) the difference is a policy, a constant
// each reader passes. A scan returns what it found as a small struct and
// reports nothing: each reader turns a result into its own failure (a
// stream's role decides its verdict; a validator's is invalid or a fault).
//
// The readers' fast paths (the quick integer scan of detail/quick_scan.h, a
// validator's separators) stand before all this, inline; they come here for
// what they do not decide.
#ifndef CHECKLIB_READING_TOKENS_H_
#define CHECKLIB_READING_TOKENS_H_

#include <algorithm>  // std::min
#include <cstddef>
#include <cstdint>
#include <cstring>  // std::memcpy
#include <span>
#include <string_view>


namespace checklib::tokens {

inline bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The digits of `word` from `at`; how many.
inline std::size_t digitsFrom(std::string_view word, std::size_t at) {
  std::size_t end = at;
  while (end < word.size() && isDigit(word[end])) ++end;
  return end - at;
}

// The bytes from the start of `bytes`, at most `most` of them, for which
// `inRun` holds: a word's bytes, a line's.
template <typename InRun>
std::size_t runLength(const std::uint8_t* bytes, std::size_t most, InRun inRun) {
  std::size_t length = 0;
  while (length < most && inRun(bytes[length])) ++length;
  return length;
}

// An integer word as both readers take it: `-?[0-9]+` without leading zeros
// ("0" itself aside), never "-0" or "+", within int64.
struct ScannedInteger {
  bool valid;
  std::int64_t value;
};
ScannedInteger scanInteger(std::string_view word);

// Why a word is or is not an integer as scanInteger takes it, for the
// readers' messages: a form that is an integer's but for one rule, or a
// well-formed integer beyond int64. Worked out only once a read has failed.
enum class IntegerForm : int {
  Valid = 0,
  NotAnInteger = 1,  // none of the forms below
  LeadingZero = 2,   // "03", "-03", "00"
  PlusSign = 3,      // "+3", "+0"
  NegativeZero = 4,  // "-0", "-00"
  BeyondInt64 = 5,   // "99999999999999999999", "-9223372036854775809"
};
IntegerForm integerForm(std::string_view word);
// The reason a message gives after the word, in parentheses: "leading
// zero", "plus sign", "negative zero"; empty for the other forms.
std::string_view integerFormReason(IntegerForm form);

// Which decimal forms a reader takes as a real number: the checker's,
// `-?[0-9]+(\.[0-9]+)?([eE][+-]?[0-9]+)?`, or the validator's strict one,
// `-?(0|[1-9][0-9]*)(\.[0-9]+)?` and never a negative zero.
struct RealSyntax {
  bool exponent;
  bool leadingZeros;
  bool negativeZero;
};
inline constexpr RealSyntax CheckerReals{true, true, true};
inline constexpr RealSyntax StrictReals{false, false, false};

struct ScannedReal {
  bool valid;            // the form the syntax takes
  std::size_t decimals;  // the digits after the point
  bool overflow;         // beyond the largest double: the value is an infinity
  double value;          // the nearest double; below the smallest, a zero of the word's sign
};
// In real_tokens.cc, apart from the integers: the conversion brings in much
// of the C++ runtime, which a reader of no reals should not link.
ScannedReal scanReal(std::string_view word, const RealSyntax& syntax);

// How a word quoted in a message shows its bytes. Each byte is shown as
// itself, as a short escape (\\ always; \" \t \n \r where `shortEscapes`)
// or as \xHH; `plainBytes` says how many bytes from `at` stand as they are
// (0: the byte at `at` is escaped).
struct QuoteRules {
  std::size_t (*plainBytes)(std::string_view word, std::size_t at);
  bool shortEscapes;
};
// The checker's streams: bytes that show as themselves in the run's
// encoding; control bytes, a backslash and bytes that would read as a blank
// of another kind escaped, so that nothing quoted reads as a blank.
extern const QuoteRules StreamQuoting;
// The validator's: printable ASCII but '"' and '\' as itself; plain ASCII
// messages.
extern const QuoteRules ValidatorQuoting;

// Appends `word` to `text` as `rules` show it, each byte or escape whole,
// while the text stays within `length` bytes and at most `most` bytes of
// the word are shown; returns how many were.
std::size_t appendShown(Text255& text, std::string_view word, const QuoteRules& rules, std::size_t length,
                        std::size_t most);

// `prefix`, then `word` as a stream quotes it, cut so that `suffix` still
// fits in `length` bytes (255 by default).
Text255 withWord(Text255 prefix, std::string_view word, std::string_view suffix,
                 std::size_t length = Text255::MaxLength);

// Grows `items` (realloc'd memory for `capacity` of them) to hold `size`:
// doubled, at least `least`, at most `limit`. False when `size` is over
// `limit` or memory runs out; the items held stay as they were.
bool growMemory(void*& items, std::size_t& capacity, std::size_t size, std::size_t limit, std::size_t least,
                std::size_t itemSize);
template <typename T>
bool grow(T*& items, std::size_t& capacity, std::size_t size, std::size_t limit, std::size_t least) {
  void* held = items;
  const bool grown = growMemory(held, capacity, size, limit, least, sizeof(T));
  items = static_cast<T*>(held);
  return grown;
}
// The least a word's memory and an integer array are grown to.
inline constexpr std::size_t LeastWordMemory = 4096;
inline constexpr std::size_t LeastInts = 1024;

// Whether a run that ends in the buffer is returned where it lies (valid
// until the reader moves past it), or always copied: a line whose line end
// is to be consumed too may need the buffer refilled.
enum class InPlace : int { WhereItEnds = 0, Never = 1 };

struct TakenRun {
  std::string_view bytes;
  bool whole;        // false: the run goes on past the limit
  bool outOfMemory;  // no memory to copy it into; bytes is then empty
};

// Takes the run of bytes for which `inRun` holds, at most `limit` of them,
// from `source`, which gives
//   window()   the unconsumed bytes, read as needed; empty at the end of data
//   skip(n)    consumes the first n of them
//   copying()  told once, before the run is first copied.
// A run that goes on past the buffer is copied into `memory` (of `capacity`
// bytes, grown as tokens::grow does, up to `limit`) a buffer at a time, so
// that memory holds one run, whatever the size of the file.
template <typename Source, typename InRun>
TakenRun takeRun(Source& source, InRun inRun, std::size_t limit, InPlace inPlace, std::uint8_t*& memory,
                 std::size_t& capacity) {
  std::size_t size = 0;
  bool copied = false;
  for (std::span<const std::uint8_t> bytes = source.window(); !bytes.empty(); bytes = source.window()) {
    const std::size_t length = runLength(bytes.data(), std::min(bytes.size(), limit - size), inRun);
    // Where the run stops in the window: at a byte that is none of it, or
    // at the limit with more of it there.
    const bool stops = length < bytes.size();
    const bool whole = !stops || !inRun(bytes[length]);
    if (stops && !copied && inPlace == InPlace::WhereItEnds) {
      source.skip(length);
      return {{reinterpret_cast<const char*>(bytes.data()), length}, whole, false};
    }
    if (!copied) source.copying();
    copied = true;
    if (!grow(memory, capacity, size + length, limit, LeastWordMemory)) return {{}, false, true};
    if (length != 0) std::memcpy(memory + size, bytes.data(), length);
    size += length;
    source.skip(length);
    if (stops) return {{reinterpret_cast<const char*>(memory), size}, whole, false};
  }
  return {{reinterpret_cast<const char*>(memory), size}, true, false};
}

}  // namespace checklib::tokens

#endif  // CHECKLIB_READING_TOKENS_H_

namespace checklib::tokens {

// What a scan found from a run of bytes: how far the form went, and whether
// those bytes are a whole real, `real` then being its reading.
struct RealPrefix {
  std::size_t length;
  bool whole;
  ScannedReal real;
};

// The powers of ten that a double holds exactly.
inline constexpr double ExactPowersOf10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                             1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                             1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
inline constexpr std::int64_t ExactPowers = 22;
// Digits that a 64-bit mantissa always holds, and the largest mantissa a
// double holds exactly.
inline constexpr std::size_t MantissaDigits = 19;
inline constexpr std::uint64_t ExactMantissa = std::uint64_t{1} << 53;
// Whether double arithmetic rounds each operation once, to a double (not
// through a wider register): then a product or quotient of two exact
// doubles is the nearest double to the exact result.
inline constexpr bool RoundsToDouble = FLT_EVAL_METHOD == 0;

// What one pass over a real's bytes found of its value: the digits as one
// integer (exact when `significant` is at most 19), the power of ten it is
// scaled by, and roughly the decimal position of the first significant digit,
// which is all that is needed to tell a value too large for a double from one
// too small.
struct RealDigits {
  bool negative;
  std::uint64_t mantissa;
  std::size_t significant;
  std::int64_t power;
  std::int64_t magnitude;
};

// The nearest double by std::from_chars of the bytes the scan found, for
// what convert() cannot do exactly, and whether it overflows; in
// real_tokens.cc. Taken and given by value, so that the scan's state stays in
// registers.
struct GeneralValue {
  double value;
  bool overflow;
};
GeneralValue convertInGeneral(bool negative, std::int64_t magnitude, const std::uint8_t* bytes,
                              std::size_t length);

// The nearest double: where the mantissa and the power of ten are both exact
// doubles, their product or quotient, rounded once, is it (Clinger's fast
// path); otherwise convertInGeneral.
[[gnu::always_inline]] inline void convert(const RealDigits& digits, const std::uint8_t* bytes,
                                           std::size_t length, ScannedReal& scanned) {
  if (RoundsToDouble && digits.significant <= MantissaDigits && digits.mantissa <= ExactMantissa &&
      digits.power >= -ExactPowers && digits.power <= ExactPowers) [[likely]] {
    const auto mantissa = static_cast<double>(digits.mantissa);
    const double value = digits.power < 0 ? mantissa / ExactPowersOf10[-digits.power]
                                          : mantissa * ExactPowersOf10[digits.power];
    scanned.value = digits.negative ? -value : value;
    return;
  }
  const GeneralValue general = convertInGeneral(digits.negative, digits.magnitude, bytes, length);
  scanned.value = general.value;
  scanned.overflow = general.overflow;
}

// The digits from `bytes[at]` on, appended to `mantissa` (which wraps past
// 19 digits; the count tells); returns where they stop. Unbounded, eight
// bytes are tested at a time, as words: the scan may load up to seven bytes
// past the byte that stops it.
template <bool Bounded>
[[gnu::always_inline]] inline std::size_t digitRun(const std::uint8_t* bytes, std::size_t size,
                                                   std::size_t at, std::uint64_t& mantissa) {
  if constexpr (Bounded) {
    for (; at < size && isDigit(static_cast<char>(bytes[at])); ++at)
      mantissa = mantissa * 10 + static_cast<unsigned>(bytes[at] - '0');
    return at;
  } else {
    for (;; at += 8) {
      const std::uint64_t values = detail::loadWord(bytes + at) ^ detail::DigitZeros;
      const std::uint64_t others = detail::nonDigits(values);
      if (others != 0) {
        const unsigned count = static_cast<unsigned>(std::countr_zero(others)) / 8;
        mantissa = mantissa * detail::PowersOf10[count] + detail::leadingDigitsValue(values, count);
        return at + count;
      }
      mantissa = mantissa * detail::PowersOf10[8] + detail::eightDigitsValue(values);
    }
  }
}

// The form, the digits and the conversion in one pass over the bytes: each
// byte is read once. Bounded, the scan stops at `size` (a word's bytes);
// otherwise only at a byte that no real holds (a buffer's).
template <bool Bounded>
[[gnu::always_inline]] inline RealPrefix scanRealFrom(const std::uint8_t* bytes, std::size_t size,
                                                      const RealSyntax& syntax) {
  const auto has = [size](std::size_t at) { return !Bounded || at < size; };
  // A digit's value, and 10 or more for any other byte.
  const auto digitAt = [&has, bytes](std::size_t at) -> unsigned {
    return has(at) ? static_cast<unsigned>(bytes[at]) - '0' : 10;
  };
  RealPrefix prefix{0, false, {false, 0, false, 0.0}};
  RealDigits digits{has(0) && bytes[0] == '-', 0, 0, 0, 0};
  const std::size_t first = digits.negative ? 1 : 0;
  std::size_t at = first;
  while (digitAt(at) == 0) ++at;
  const std::size_t integerZeros = at - first;
  at = digitRun<Bounded>(bytes, size, at, digits.mantissa);
  const std::size_t integerDigits = at - first;
  if (integerDigits == 0) return prefix;
  if (!syntax.leadingZeros && integerZeros != 0 && integerDigits > 1) return prefix;
  const std::size_t integerSignificant = integerDigits - integerZeros;
  std::size_t fractionDigits = 0;
  std::size_t fractionZeros = 0;
  if (has(at) && bytes[at] == '.') {
    const std::size_t point = ++at;
    if (integerSignificant == 0) {
      while (digitAt(at) == 0) ++at;
      fractionZeros = at - point;
    }
    at = digitRun<Bounded>(bytes, size, at, digits.mantissa);
    fractionDigits = at - point;
    if (fractionDigits == 0) return prefix;
  }
  digits.significant =
      integerSignificant != 0 ? integerSignificant + fractionDigits : fractionDigits - fractionZeros;
  digits.magnitude = integerSignificant != 0 ? static_cast<std::int64_t>(integerSignificant)
                                             : -static_cast<std::int64_t>(fractionZeros);
  std::int64_t exponent = 0;
  bool hasExponent = false;
  if (syntax.exponent && has(at) && (bytes[at] == 'e' || bytes[at] == 'E')) {
    ++at;
    const bool negativeExponent = has(at) && bytes[at] == '-';
    if (has(at) && (bytes[at] == '-' || bytes[at] == '+')) ++at;
    const std::size_t exponentFirst = at;
    for (unsigned digit = digitAt(at); digit < 10; digit = digitAt(++at))
      exponent = std::min<std::int64_t>(exponent * 10 + digit, std::int64_t{1} << 40);
    if (at == exponentFirst) return prefix;
    if (negativeExponent) exponent = -exponent;
    hasExponent = true;
  }
  prefix.length = at;
  // A negative zero: nothing but zeros after the sign and the point.
  if (!syntax.negativeZero && digits.negative && digits.significant == 0 && !hasExponent) return prefix;
  digits.magnitude += exponent;
  digits.power = exponent - static_cast<std::int64_t>(fractionDigits);
  prefix.whole = true;
  prefix.real.valid = true;
  prefix.real.decimals = fractionDigits;
  convert(digits, bytes, at, prefix.real);
  return prefix;
}

// The longest real of the checker's form that starts at `bytes` and stops
// at the first byte that cannot go on with it, read as scanReal reads a
// word. The bytes must end in one that no real holds (neither a digit nor a
// sign, a point or an 'e'), as a buffer's sentinel is, and RealPrefixRoom
// more bytes after that one must be readable: the scan tests no length, and
// loads digits eight bytes at a time.
inline constexpr std::size_t RealPrefixRoom = 7;
[[gnu::always_inline]] inline RealPrefix scanCheckerRealPrefix(const std::uint8_t* bytes) {
  // The syntax a constant, so that its tests fold away.
  return scanRealFrom<false>(bytes, 0, CheckerReals);
}

}  // namespace checklib::tokens

#endif  // CHECKLIB_READING_REAL_SCAN_H_

namespace checklib {

double InputStream::readReal(double min, double max, std::string_view name) {
  if (!(min <= max)) finish(ResultCode::Fail, text("readReal: empty range [", min, ", ", max, "]"));
  // Most reals lie whole in the buffer with a blank after them: one scan
  // finds the form, the value and the word's end, and the word is taken
  // where it lies. Anything else, the end of data, a word that is no real
  // or one that the buffer cuts, is read as a word and scanned again, which
  // reports what is wrong.
  std::string_view word;
  tokens::ScannedReal scanned{};
  if (!seekEnd()) {
    // From the look-ahead, which seekEnd loaded, to the buffer's sentinel;
    // the padding after it holds what the scan loads past that.
    static_assert(reading::ByteSource::ReadAhead >= 1 + tokens::RealPrefixRoom);
    const std::uint8_t* const start = file_.buffered() - 1;
    const std::size_t size = file_.bufferedSize() + 1;
    const tokens::RealPrefix prefix = tokens::scanCheckerRealPrefix(start);
    if (prefix.whole && prefix.length < size && isBlankByte(start[prefix.length])) [[likely]] {
      word = {reinterpret_cast<const char*>(start), prefix.length};
      scanned = prefix.real;
      // Consumed up to the blank after it, buffered, which becomes the
      // look-ahead.
      file_.consume(prefix.length - 1);
      current_ = file_.takeByte();
      markWordEnd();
    }
  }
  if (word.empty()) {
    word = takeWord("a real number");
    // The checker's form; a value beyond the largest double is no number it
    // takes.
    scanned = tokens::scanReal(word, tokens::CheckerReals);
  }
  if (!scanned.valid || scanned.overflow) malformed("a real number", word);
  if (scanned.value < min || scanned.value > max)
    outOfRange("real number", name, word, text(" is out of range [", min, ", ", max, "]"));
  return scanned.value;
}

}  // namespace checklib
// ---- checklib/reading/read_tokens.cc
// Words and integers read from a stream. Kept apart from the byte calls so
// that a checker that reads no numbers links none of the conversions; reals
// have a file of their own for the same reason.
#include <algorithm>
#include <cstdlib>
#include <cstring>


namespace checklib {

namespace {

using tokens::withWord;

// The most of a message that expectWord's word takes, quotes included.
constexpr std::size_t ExpectedWordRoom = 102;

// A long word's copy above this size is freed once the word is no longer
// held; smaller ones are kept for the next word that crosses a buffer edge.
constexpr std::size_t KeptLongWord = std::size_t{1} << 16;

// The bytes of a word, and of a line without its line end: the stream's
// policies for the token layer's runs, each a type of its own so that the
// scan is compiled with its test inline.
constexpr auto isWordByte = [](std::uint8_t byte) { return !isBlankByte(byte); };
constexpr auto isLineByte = [](std::uint8_t byte) { return byte != '\n' && byte != '\r'; };

}  // namespace

Text255 quoted(std::string_view word) { return withWord("\"", word, "\""); }

void InputStream::malformed(std::string_view expected, std::string_view word, std::string_view reason) const {
  const Text255 after = reason.empty() ? Text255("\"") : text("\" (", reason, ")");
  streamFail(ResultCode::PresentationError,
             withWord(text("line ", lastLine(), ": expected ", expected, ", found \""), word, after.view()));
}

void InputStream::outOfRange(std::string_view kind, std::string_view name, std::string_view word,
                             const Text255& range) const {
  const Text255 prefix = name.empty() ? text("line ", lastLine(), ": ", kind, " ")
                                      : text("line ", lastLine(), ": ", name, " = ");
  streamFail(ResultCode::WrongAnswer, withWord(prefix, word, range.view()));
}

struct InputStream::RunSource {
  InputStream& stream;
  std::uint64_t startLine = 0;
  bool copied = false;

  std::span<const std::uint8_t> window() {
    stream.loadLookAhead();
    return stream.window();
  }
  void skip(std::size_t n) { stream.skipBytes(n); }
  // A run copied goes on past the buffer. Its line is its first byte's, the
  // look-ahead's: marked as a word's end is, it is counted when the buffer
  // is replaced, with the rest of the buffer, and not once more now.
  void copying() {
    stream.markWordEnd();
    copied = true;
  }
};

template <typename InRun>
std::string_view InputStream::takeRun(InRun inRun, bool inPlace, std::string_view what) {
  RunSource source{*this};
  const tokens::TakenRun run = tokens::takeRun(
      source, inRun, MaxWordLength, inPlace ? tokens::InPlace::WhereItEnds : tokens::InPlace::Never,
      longWord_, longWordCapacity_);
  if (run.outOfMemory || !run.whole) source.startLine = lastLine();
  if (run.outOfMemory)
    streamFail(ResultCode::Fail, text("line ", source.startLine, ": out of memory for a ", what));
  if (!run.whole) {
    streamFail(ResultCode::PresentationError,
               text("line ", source.startLine, ": ", what, " longer than ", MaxWordLength, " bytes"));
  }
  // A run left in place ends just before the look-ahead.
  if (!source.copied) markWordEnd();
  return run.bytes;
}

std::string_view InputStream::takeWord(std::string_view expected) {
  if (longWordCapacity_ > KeptLongWord) StreamInternals::releaseLongWord(*this);
  if (seekEnd()) {
    failIfNeverOpened();
    // A program that answers through a pipe and stops has not answered.
    const Text255 place = endOfDataPlace();
    if (pipe_) {
      streamFail(ResultCode::WrongAnswer, text(place, ": expected ", expected,
                                               ", found the end of the solution's output (the solution may have ended or crashed)"));
    }
    streamFail(ResultCode::PresentationError, text(place, ": expected ", expected, ", found end of file"));
  }
  // Where a blank follows in the buffer, consuming up to it refills nothing,
  // so the word can stay where it is.
  return takeRun(isWordByte, true, "word");
}

std::string_view InputStream::readWord() { return takeWord("a word"); }

std::int64_t InputStream::readIntInGeneral(std::int64_t min, std::int64_t max, unsigned quickLength) {
  if (min > max) finish(ResultCode::Fail, text("readInt: empty range [", min, ", ", max, "]"));
  // The quick scan read from the look-ahead past up to two blanks, as here.
  // Where it began at the word and all it could read was data, what it found
  // is the verdict: an integer it found (the blank after it being data, it
  // could be consumed) was out of the range, and a word where it found none
  // is no integer.
  const std::span<const std::uint8_t> bytes = window();
  std::size_t blanks = 0;
  if (!bytes.empty() && isBlankByte(bytes[0])) blanks = bytes.size() > 1 && isBlankByte(bytes[1]) ? 2 : 1;
  const bool decided = blanks + detail::QuickIntegerRoom < bytes.size() && !isBlankByte(bytes[blanks]);
  const std::string_view word = takeWord("an integer");
  if (decided && quickLength != 0) integerOutOfRange(word, min, max);
  // A word the scan did not see whole: scanned once, here.
  const tokens::ScannedInteger scanned =
      decided ? tokens::ScannedInteger{false, 0} : tokens::scanInteger(word);
  if (!scanned.valid) notAnInteger(word, min, max);
  if (scanned.value < min || scanned.value > max) integerOutOfRange(word, min, max);
  return scanned.value;
}

void InputStream::notAnInteger(std::string_view word, std::int64_t min, std::int64_t max) const {
  // Why is worked out only now, the read having failed.
  const tokens::IntegerForm form = tokens::integerForm(word);
  // An integer's form with more digits than int64 holds is a value, out of
  // any range a checker can give.
  if (form == tokens::IntegerForm::BeyondInt64) integerOutOfRange(word, min, max);
  malformed("an integer", word, tokens::integerFormReason(form));
}

void InputStream::integerOutOfRange(std::string_view word, std::int64_t min, std::int64_t max) const {
  const Text255 range = text(" is out of range [", min, ", ", max, "]");
  if (intName_.empty() || intElement_ == 0) outOfRange("integer", intName_, word, range);
  outOfRange("integer", text(intName_, "[", intElement_, "]").view(), word, range);
}

std::int64_t InputStream::readInt(std::int64_t min, std::int64_t max, std::string_view name) {
  if (min > max) finish(ResultCode::Fail, text("readInt: empty range [", min, ", ", max, "]"));
  // Named for the general path's messages, which alone need it.
  intName_ = name;
  const std::int64_t value = readInt(min, max);
  intName_ = {};
  return value;
}

std::vector<std::int64_t> InputStream::readInts(std::int64_t count, std::int64_t min, std::int64_t max,
                                                std::string_view name) {
  if (count < 0) finish(ResultCode::Fail, text("readInts: negative count ", count));
  if (min > max) finish(ResultCode::Fail, text("readInts: empty range [", min, ", ", max, "]"));
  // Read into the stream's own memory first: a run that ends on a bad
  // number leaves no vector behind, as no frame of the library may. It grows
  // as the numbers come, since a count from a file may be far beyond the
  // numbers there are.
  intName_ = name;
  for (std::int64_t i = 0; i < count; ++i) {
    // Counted from 1 in the messages, as a statement counts: a[1] is the first.
    intElement_ = i + 1;
    const std::int64_t value = readInt(min, max);
    const auto at = static_cast<std::size_t>(i);
    if (at == intsCapacity_ && !holdInts(at + 1, static_cast<std::size_t>(count))) {
      streamFail(ResultCode::Fail, text("line ", lastLine(), ": out of memory for ", count, " integers"));
    }
    ints_[at] = value;
  }
  intName_ = {};
  intElement_ = 0;
  return std::vector<std::int64_t>(ints_, ints_ + count);
}

bool InputStream::holdInts(std::size_t size, std::size_t count) {
  return tokens::grow(ints_, intsCapacity_, size, count, tokens::LeastInts);
}

void InputStream::expectWord(std::string_view expected, Letters letters) {
  // Cut to leave room in the message for the word found.
  const Text255 quoted = withWord("\"", expected, "\"", ExpectedWordRoom);
  const std::string_view word = takeWord(quoted.view());
  if (!sameWord(word, expected, letters)) {
    streamFail(ResultCode::PresentationError,
               withWord(text("line ", lastLine(), ": expected ", quoted, ", found \""), word, "\""));
  }
}

std::string_view InputStream::readLongLine() {
  if (longWordCapacity_ > KeptLongWord) StreamInternals::releaseLongWord(*this);
  loadLookAhead();
  if (atEnd()) {
    failIfNeverOpened();
    return {};
  }
  const std::span<const std::uint8_t> bytes = window();
  const std::size_t length = tokens::runLength(bytes.data(), bytes.size(), isLineByte);
  // The line end and the byte after it in the buffer: consuming them refills
  // nothing, so the line can stay where it is.
  const std::size_t ending =
      length + 1 < bytes.size() && bytes[length] == '\r' && bytes[length + 1] == '\n' ? 2 : 1;
  if (length + ending < bytes.size()) {
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), length);
    // Marked before its line end is taken, which the position after it
    // would count.
    skipBytes(length);
    markWordEnd();
    skipBytes(ending);
    return text;
  }
  const std::string_view longLine = takeRun(isLineByte, false, "line");
  skipLine();
  return longLine;
}

}  // namespace checklib
// ---- checklib/reading/real_tokens.cc
// The token layer's reals, apart from the rest: the conversion brings in
// much of the C++ runtime, which a reader of no reals should neither link
// nor set up.
#include <charconv>
#include <cstdint>
#include <limits>
#include <system_error>


namespace checklib::tokens {

ScannedReal scanReal(std::string_view word, const RealSyntax& syntax) {
  const RealPrefix prefix =
      scanRealFrom<true>(reinterpret_cast<const std::uint8_t*>(word.data()), word.size(), syntax);
  if (!prefix.whole || prefix.length != word.size()) return {false, 0, false, 0.0};
  return prefix.real;
}

GeneralValue convertInGeneral(bool negative, std::int64_t magnitude, const std::uint8_t* bytes,
                              std::size_t length) {
  GeneralValue converted{0.0, false};
  const char* const first = reinterpret_cast<const char*>(bytes);
  const std::from_chars_result parsed =
      std::from_chars(first, first + length, converted.value, std::chars_format::general);
  if (parsed.ec == std::errc::result_out_of_range) {
    // Too small for a double reads as a zero; too large is an infinity.
    converted.overflow = magnitude > 0;
    const double bound = converted.overflow ? std::numeric_limits<double>::infinity() : 0.0;
    converted.value = negative ? -bound : bound;
  }
  return converted;
}

}  // namespace checklib::tokens
// ---- checklib/reading/tokens.cc
// The token layer's integers, quoting and memory. Reals are in
// real_tokens.cc, so that a reader of no reals links no conversion of them.

#include <algorithm>
#include <cstdint>
#include <limits>


namespace checklib::tokens {

ScannedInteger scanInteger(std::string_view word) {
  constexpr ScannedInteger Malformed{false, 0};
  const bool negative = word.starts_with('-');
  const std::size_t first = negative ? 1 : 0;
  const std::size_t digits = digitsFrom(word, first);
  if (digits == 0 || first + digits != word.size()) return Malformed;
  // "0" alone; no leading zeros, no "-0".
  if (word[first] == '0' && (digits > 1 || negative)) return Malformed;
  // 19 digits always fit in 64 unsigned bits; int64 has 19 at most.
  if (digits > 19) return Malformed;
  std::uint64_t magnitude = 0;
  for (std::size_t i = first; i < word.size(); ++i)
    magnitude = magnitude * 10 + static_cast<std::uint64_t>(word[i] - '0');
  const std::uint64_t limit = std::uint64_t{std::numeric_limits<std::int64_t>::max()} + (negative ? 1 : 0);
  if (magnitude > limit) return Malformed;
  return {true, static_cast<std::int64_t>(negative ? 0 - magnitude : magnitude)};
}

IntegerForm integerForm(std::string_view word) {
  const bool hasSign = word.starts_with('-') || word.starts_with('+');
  const std::size_t first = hasSign ? 1 : 0;
  const std::size_t digits = digitsFrom(word, first);
  if (digits == 0 || first + digits != word.size()) return IntegerForm::NotAnInteger;
  if (word[0] == '+') return IntegerForm::PlusSign;
  if (word[0] == '-' && word.find_first_not_of('0', first) == std::string_view::npos)
    return IntegerForm::NegativeZero;
  if (word[first] == '0' && digits > 1) return IntegerForm::LeadingZero;
  return scanInteger(word).valid ? IntegerForm::Valid : IntegerForm::BeyondInt64;
}

std::string_view integerFormReason(IntegerForm form) {
  switch (form) {
    case IntegerForm::LeadingZero: return "leading zero";
    case IntegerForm::PlusSign: return "plus sign";
    case IntegerForm::NegativeZero: return "negative zero";
    case IntegerForm::Valid:
    case IntegerForm::NotAnInteger:
    case IntegerForm::BeyondInt64: break;
  }
  return {};
}

namespace {

// Whether a UTF-8 character reads as a blank or shows as nothing: C1
// controls, no-break and other spaces, zero-width ones.
bool blankLikeCharacter(char32_t c) {
  return (c >= 0x80 && c <= 0xA0) || c == 0x1680 || (c >= 0x2000 && c <= 0x200B) || c == 0x2028 ||
         c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000 || c == 0xFEFF;
}

std::size_t streamPlainBytes(std::string_view word, std::size_t at) {
  const auto byte = static_cast<std::uint8_t>(word[at]);
  if (byte < 0x20 || byte == 0x7F || byte == '\\') return 0;
  if (byte < 0x80) return 1;
  if (runSettings.textEncoding == TextEncoding::Cp866) return byte == 0xFF ? 0 : 1;  // 0xFF: no-break space
  char32_t character = 0;
  const std::size_t length = platform::utf8Sequence(word, at, character);
  return length == 0 || blankLikeCharacter(character) ? 0 : length;
}

std::size_t validatorPlainBytes(std::string_view word, std::size_t at) {
  const auto byte = static_cast<std::uint8_t>(word[at]);
  return byte >= 0x20 && byte <= 0x7E && byte != '"' && byte != '\\' ? 1 : 0;
}

// How an escaped byte is written, in `room`.
std::string_view escaped(std::uint8_t byte, bool shortEscapes, char (&room)[4]) {
  if (byte == '\\') return "\\\\";
  if (shortEscapes) {
    if (byte == '"') return "\\\"";
    if (byte == '\t') return "\\t";
    if (byte == '\n') return "\\n";
    if (byte == '\r') return "\\r";
  }
  room[0] = '\\';
  room[1] = 'x';
  room[2] = HexDigits[byte >> 4];
  room[3] = HexDigits[byte & 0xF];
  return {room, 4};
}

}  // namespace

const QuoteRules StreamQuoting{&streamPlainBytes, false};
const QuoteRules ValidatorQuoting{&validatorPlainBytes, true};

std::size_t appendShown(Text255& text, std::string_view word, const QuoteRules& rules, std::size_t length,
                        std::size_t most) {
  length = std::min(length, Text255::MaxLength);
  std::size_t at = 0;
  while (at < word.size() && at < most) {
    const std::size_t plain = rules.plainBytes(word, at);
    char room[4];
    const std::string_view piece =
        plain != 0 ? word.substr(at, plain)
                   : escaped(static_cast<std::uint8_t>(word[at]), rules.shortEscapes, room);
    if (text.size() + piece.size() > length) break;
    text.append(piece);
    at += plain != 0 ? plain : 1;
  }
  return at;
}

Text255 withWord(Text255 prefix, std::string_view word, std::string_view suffix, std::size_t length) {
  length = std::min(length, Text255::MaxLength);
  const std::size_t room = length - std::min(length, prefix.size() + suffix.size());
  appendShown(prefix, word, StreamQuoting, prefix.size() + room, word.size());
  return prefix.append(suffix);
}

bool growMemory(void*& items, std::size_t& capacity, std::size_t size, std::size_t limit, std::size_t least,
                std::size_t itemSize) {
  if (size <= capacity) return true;
  // The limit is a limit, not a hint: a caller that asks past it gets no room.
  limit = std::min(limit, SIZE_MAX / itemSize);
  if (size > limit) return false;
  const std::size_t grownCapacity = std::min(std::max({capacity * 2, size, least}), limit);
  void* grown = std::realloc(items, grownCapacity * itemSize);
  if (grown == nullptr) return false;
  items = grown;
  capacity = grownCapacity;
  return true;
}

}  // namespace checklib::tokens
// ---- checklib/verdict/extra_arguments.cc
// The arguments a protocol passes on to the checker or validator as flags
// of its own.
#include <cstdlib>
#include <span>

// ---- checklib/verdict/extra_arguments_internal.h
// Filling extraArguments(): the protocols that pass a checker flags of its
// own call this at start-up.
#ifndef CHECKLIB_EXTRA_ARGUMENTS_INTERNAL_H_
#define CHECKLIB_EXTRA_ARGUMENTS_INTERNAL_H_

namespace checklib::detail {

// Makes extraArguments() the command-line arguments from `first` (1-based)
// to the last; none if `first` is past the last. Running out of memory for
// the list is a Fail.
void keepExtraArguments(int first);

// Where the checker takes options (acceptOptions()): makes extraArguments()
// the arguments from the first one at or after `first` that begins with
// "--", and returns how many come before it, the judge's fixed ones. Else
// keeps nothing and returns the argument count.
int keepOptions(int first);

// Empties the list again, for tests that run several checker runs in one
// process.
void forgetExtraArguments();

}  // namespace checklib::detail

#endif  // CHECKLIB_EXTRA_ARGUMENTS_INTERNAL_H_

namespace checklib {

namespace {

// Views of the process arguments, which live as long as the process.
constinit std::span<const std::string_view> extraArgumentList;

}  // namespace

std::span<const std::string_view> extraArguments() { return extraArgumentList; }

void acceptOptions() { runSettings.optionsAccepted = true; }

namespace detail {

void keepExtraArguments(int first) {
  forgetExtraArguments();
  platform::Platform& system = platform::platform();
  const int last = system.argumentCount();
  if (first < 1 || first > last) return;
  const auto count = static_cast<std::size_t>(last - first) + 1;
  auto* const list = static_cast<std::string_view*>(std::malloc(count * sizeof(std::string_view)));
  if (list == nullptr) finish(ResultCode::Fail, "Out of memory for the arguments");
  for (std::size_t i = 0; i < count; ++i) list[i] = system.argument(first + static_cast<int>(i));
  extraArgumentList = {list, count};
}

int keepOptions(int first) {
  platform::Platform& system = platform::platform();
  const int last = system.argumentCount();
  if (!runSettings.optionsAccepted) return last;
  int option = first;
  while (option <= last && !system.argument(option).starts_with("--")) ++option;
  keepExtraArguments(option);
  return option - 1;
}

void forgetExtraArguments() {
  // NOLINTNEXTLINE(cppcoreguidelines-no-malloc): the list is the library's own, from keepExtraArguments
  std::free(const_cast<std::string_view*>(extraArgumentList.data()));
  extraArgumentList = {};
}

}  // namespace detail

}  // namespace checklib
// ---- checklib/verdict/finish.cc
#include <cmath>
#include <span>

// ---- checklib/protocols/protocol.h
// What differs between the judges a checker can be built for: how the
// command line is read and how a verdict leaves the process. Each protocol
// is a file of its own (classic.cc, kattis.cc, cms.cc in this folder) and
// goes into an archive of its own; the rest of the library is shared and
// calls it through these functions, handing it the streams it works on.
#ifndef CHECKLIB_PROTOCOL_H_
#define CHECKLIB_PROTOCOL_H_

#include <optional>
#include <string_view>


namespace checklib::protocol {

// The three streams of the run, as the shared part hands them over.
struct RunStreams {
  InputStream& input;
  InputStream& output;
  InputStream& answer;
};

// Reads the command line, takes the run's settings from it (its text
// encoding is set already) and opens the three streams, with the protocol's
// rule for where their data ends; a call the protocol does not know ends
// the run as a Fail.
void openStreamsFromCommandLine(const RunStreams& streams);

// Reports the verdict and ends the process. The verdict is one of codes 0
// to 4 (any other value has become a Fail already), an Ok checked against
// the contestant's output; `score` is there when the checker gave one
// (finishWithScore), in [0, 1], with an Ok unless it is 0.
[[noreturn]] void reportVerdict(const Verdict& verdict, std::optional<double> score,
                                const RunStreams& streams);

// What the shared part offers the protocols (protocol_support.cc).

// Closes the three streams, as a run that reports a verdict other than a
// Fail does before it exits.
void closeStreams(const RunStreams& streams);

// Opens the three streams on the command line's arguments `input`, `output`
// and `answer`, in that order, their data ending as `dataEnd` says.
void openStreamsOnArguments(const RunStreams& streams, int input, int output, int answer,
                            reading::DataEnd dataEnd);

// Creates (under `rule`), writes and closes the file `name`; false if any of
// it failed. The first error of a write is noticed only once the file is
// closed.
bool writeWholeFile(std::string_view name, platform::CreateRule rule, std::string_view bytes);

// Takes the standard output and standard error for the protocol's own
// writes (platform::keepStandardStreams), the checker's own writes there
// going where `strays` says; a system that refuses is a Fail.
void keepStandardStreams(platform::StrayWrites strays);

// The message for the contestant that goes with the verdict being
// reported, or null: the checker's team message beside a verdict the
// checker gave; the library's own beside the verdict it turned an accept
// into (data left in the output); none beside any other verdict the library
// decided (a failed read of the output, a Fail).
const Text255* contestantMessage();

// What each protocol defines besides the two calls above.

// The encoding of a checker's texts when it names none: the judge's own
// (code page 866 in the classic protocol, UTF-8 in the others).
TextEncoding defaultTextEncoding();

// Whether an accept turned down for data left in the output says where the
// data is ('Extra data in the output: line L, "W"'), or keeps the fixed
// "Extra information in output file" that the protocol's judges parse.
bool locatesExtraData();

}  // namespace checklib::protocol

#endif  // CHECKLIB_PROTOCOL_H_

namespace checklib {

constinit bool startUpBegun = false;

namespace {

// A text fixed when the program is built: every byte set, as a constant
// must have.
constexpr Text255 fixedText(std::string_view text) {
  Text255 fixed(Text255::Cleared{});
  fixed.append(text);
  return fixed;
}

}  // namespace

std::optional<Verdict> verdictFor(ResultCode code, const Text255& comment) {
  switch (code) {
    case ResultCode::Ok: return Verdict{code, "ok ", platform::ConsoleColor::LightGreen, comment};
    case ResultCode::WrongAnswer: return Verdict{code, "wrong answer ", platform::ConsoleColor::LightRed, comment};
    case ResultCode::PresentationError: return Verdict{code, "wrong output format ", platform::ConsoleColor::LightRed, comment};
    case ResultCode::Fail: return Verdict{code, "FAIL ", platform::ConsoleColor::LightRed, comment};
    case ResultCode::ExtraOutput: {
      static constexpr Text255 ExtraComment = fixedText("Extra information in output file");
      return Verdict{ResultCode::PresentationError, "wrong output format ", platform::ConsoleColor::LightCyan,
                     ExtraComment};
    }
  }
  return std::nullopt;
}

namespace {

constinit Text255 teamMessageText{Text255::Cleared{}};
// The message for the contestant that goes with the verdict being reported;
// null for none.
constinit const Text255* contestantText = nullptr;

constinit AcceptCheck acceptCheck = nullptr;

// The streams the protocol reports over.
constexpr protocol::RunStreams runStreams{inputFile, outputFile, answerFile};

// Who decided the verdict: the checker's team message goes only with a
// verdict of its own.
enum class DecidedBy : int { Checker = 0, Library = 1 };

[[noreturn]] void report(const Verdict& verdict, std::optional<double> score, const Text255* contestantMessage) {
  contestantText = contestantMessage;
  protocol::reportVerdict(verdict, score, runStreams);
}

const Text255* teamMessageOf(DecidedBy decider) {
  return decider == DecidedBy::Checker && !teamMessageText.empty() ? &teamMessageText : nullptr;
}

// The stream with data left after an accept, or null: the interactor's check
// where one is installed, else the contestant's output holding more than
// blanks. The stream is left at the first byte of that data.
const InputStream* dataLeftAfterAccept(Text255& comment) {
  if (acceptCheck != nullptr) {
    // Once: a verdict the check itself reaches is not checked again.
    const AcceptCheck check = acceptCheck;
    acceptCheck = nullptr;
    return check(comment);
  }
  outputFile.skipChars(Blanks);
  return outputFile.atEnd() ? nullptr : &outputFile;
}

// The verdict is decided here, once; the protocol only reports it.
[[noreturn]] void finishRun(ResultCode code, std::optional<double> score, const Text255& comment, DecidedBy decider) {
  const std::optional<Verdict> verdict = verdictFor(code, comment);
  // A value that names no verdict is the checker's fault, whatever the
  // protocol.
  if (!verdict) finishRun(ResultCode::Fail, std::nullopt, "What is the code ??? ", DecidedBy::Library);
  if (code == ResultCode::Ok) {
    Text255 noted = comment;
    if (const InputStream* left = dataLeftAfterAccept(noted)) finishWithDataLeft(*left);
    report(*verdictFor(code, noted), score, teamMessageOf(decider));
  }
  report(*verdict, score, teamMessageOf(decider));
}

// A checker that skipped start-up has nothing to judge by: no verdict of it
// may stand.
void failIfNotStarted() {
  if (!startUpBegun && StreamInternals::neverOpened(inputFile) && StreamInternals::neverOpened(outputFile) &&
      StreamInternals::neverOpened(answerFile)) {
    finishRun(ResultCode::Fail, std::nullopt, NotStartedComment, DecidedBy::Library);
  }
}

}  // namespace

// An accept turned down for data left in `stream`: the protocol's fixed text,
// or where the data is, for the judges and for the contestant alike (it
// speaks of the contestant's output only).
void finishWithDataLeft(const InputStream& stream) {
  if (!protocol::locatesExtraData()) {
    finishRun(ResultCode::ExtraOutput, std::nullopt, "Extra information in Output", DecidedBy::Library);
  }
  const Text255 located = extraDataComment(stream);
  const Verdict extra = *verdictFor(ResultCode::ExtraOutput, located);
  report(Verdict{extra.code, extra.title, extra.color, located}, std::nullopt, &located);
}

Text255 extraDataComment(const InputStream& stream) {
  const std::span<const std::uint8_t> bytes = stream.window();
  std::size_t length = 0;
  while (length < bytes.size() && length < Text255::MaxLength && !Blanks.contains(bytes[length])) ++length;
  const std::uint8_t lookAhead = stream.currentChar();
  const std::string_view word = length != 0 ? std::string_view(reinterpret_cast<const char*>(bytes.data()), length)
                                            : std::string_view(reinterpret_cast<const char*>(&lookAhead), 1);
  return tokens::withWord(text("Extra data in the output: line ", stream.line(), ", \""), word, "\"");
}

void finish(ResultCode code, const Text255& comment) {
  failIfNotStarted();
  finishRun(code, std::nullopt, comment, DecidedBy::Checker);
}

void finishByLibrary(ResultCode code, const Text255& comment) {
  failIfNotStarted();
  finishRun(code, std::nullopt, comment, DecidedBy::Library);
}

void finishWithScore(double score, const Text255& comment) {
  failIfNotStarted();
  if (std::isnan(score)) finishByLibrary(ResultCode::Fail, "finishWithScore: score is not a number");
  if (!(score >= 0 && score <= 1)) {
    finishByLibrary(ResultCode::Fail, text("finishWithScore: score ", score, " is outside [0, 1]"));
  }
  finishRun(score == 0 ? ResultCode::WrongAnswer : ResultCode::Ok, score, comment, DecidedBy::Checker);
}

void setAcceptCheck(AcceptCheck check) { acceptCheck = check; }

void teamMessage(const Text255& message) { teamMessageText = message; }

void forgetTeamMessage() { teamMessageText = Text255(); }

const Text255* protocol::contestantMessage() { return contestantText; }

}  // namespace checklib
// ---- checklib/verdict/no_verdict_net.cc
// ---- checklib/verdict/no_verdict_net.h
// The net under a checker's or a validator's body: once start-up is done, a
// process that ends any other way than through its verdict ends as a
// failure.
#ifndef CHECKLIB_NO_VERDICT_NET_H_
#define CHECKLIB_NO_VERDICT_NET_H_

#include <string_view>


namespace checklib {

// How the net ends a run: `report` never returns, and is given `comment`,
// with ": " and an uncaught exception's what() added when there is one.
struct NoVerdictEnding {
  void (*report)(const Text255& comment);
  std::string_view comment;
};

// Catches exit() (a return from main included), quick_exit() and
// std::terminate (an uncaught exception included). Idempotent. Without an
// ending, a checker's: a Fail "Checker ended without a verdict".
void armNoVerdictNet();
void armNoVerdictNet(const NoVerdictEnding& ending);

}  // namespace checklib

#endif  // CHECKLIB_NO_VERDICT_NET_H_

#include <cstdlib>


namespace checklib {

namespace {

[[noreturn]] void failChecker(const Text255& comment) { finish(ResultCode::Fail, comment); }

constinit bool armed = false;
constinit NoVerdictEnding ending{&failChecker, NoVerdictComment};
// The handlers below are installed once, by the first arming.
constinit bool installed = false;
// The checker installed a terminate handler of its own (one that reads the
// exception's what()), which the net keeps.
constinit bool checkerHandlesTerminate = false;

// The ending leaves with _exit, so it never returns.
void endedWithoutVerdict() {
  if (armed) ending.report(Text255(ending.comment));
}

// Runs in exit() (a return from main included) from the program's list of
// finalisers, which costs nothing at start-up, unlike an atexit entry.
__attribute__((destructor)) void exitedWithoutVerdict() { endedWithoutVerdict(); }

// For a checker built without exceptions: std::terminate, and whatever the
// standard library throws in it, which nothing can catch there.
[[noreturn]] void terminatedWithoutVerdict() { detail::terminateWithoutVerdict(Text255()); }

}  // namespace

void armNoVerdictNet() { armNoVerdictNet(NoVerdictEnding{&failChecker, NoVerdictComment}); }

void armNoVerdictNet(const NoVerdictEnding& armedEnding) {
  ending = armedEnding;
  armed = true;
  if (installed) return;
  installed = true;
  platform::callAtQuickExit(&endedWithoutVerdict);
  if (!checkerHandlesTerminate) platform::callOnTerminate(&terminatedWithoutVerdict);
}

void disarmNoVerdictNet() { armed = false; }

namespace detail {

void terminateWithoutVerdict(const Text255& detail) {
  if (armed) ending.report(Text255(ending.comment).append(detail));
  std::abort();
}

void keepCheckerTerminateHandler() noexcept { checkerHandlesTerminate = true; }

}  // namespace detail

}  // namespace checklib
// ---- checklib/verdict/package_flags.cc
// The package format's flags for comparing tokens, and its reading of a real
// number, as problemtools' default output validator has them.
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>


namespace checklib {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isHexDigit(char c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// The length of the digits, a point and more digits at the front of `s`
// (at least one digit in all), or 0 where there is none.
template <typename Digit>
std::size_t mantissaLength(std::string_view s, Digit digit) {
  std::size_t i = 0;
  std::size_t digits = 0;
  while (i < s.size() && digit(s[i])) ++i, ++digits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && digit(s[i])) ++i, ++digits;
  }
  return digits == 0 ? 0 : i;
}

// The length of the exponent at the front of `s`, marked by `mark` (e or
// p, either case): the mark, an optional sign and decimal digits; 0 if
// there is none or it has no digits.
std::size_t exponentLength(std::string_view s, char mark) {
  if (s.empty() || (s[0] | 0x20) != mark) return 0;
  std::size_t i = 1;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  const std::size_t digits = i;
  while (i < s.size() && isDigit(s[i])) ++i;
  return i == digits ? 0 : i;
}

// Whether `s` is a mark and an optional sign with no digits after them,
// which glibc's sscanf takes as no exponent ("1e" is 1).
bool isBareMark(std::string_view s, char mark) {
  return (s.size() == 1 || (s.size() == 2 && (s[1] == '+' || s[1] == '-'))) && (s[0] | 0x20) == mark;
}

// The number's length at the front of `s`, a mantissa of `digit`s and an
// exponent marked by `mark`, if the rest is nothing or a bare mark; else 0.
template <typename Digit>
std::size_t numberLength(std::string_view s, Digit digit, char mark) {
  const std::size_t mantissa = mantissaLength(s, digit);
  if (mantissa == 0) return 0;
  const std::size_t length = mantissa + exponentLength(s.substr(mantissa), mark);
  const std::string_view rest = s.substr(length);
  return rest.empty() || (length == mantissa && isBareMark(rest, mark)) ? length : 0;
}

// A value from_chars could not give: beyond the doubles, where strtod says
// which way (infinity over, a tiny value or zero under). Rare, so the copy
// it needs does not matter.
std::optional<double> outOfRange(std::string_view word) {
  const std::string terminated(word);
  const double value = std::strtod(terminated.c_str(), nullptr);
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

struct Flag {
  std::string_view name;    // as the package writes it
  std::string_view option;  // as an option on the command line
};
constexpr Flag CaseSensitive{"case_sensitive", "--case-sensitive"};
constexpr Flag SpaceChangeSensitive{"space_change_sensitive", "--space-change-sensitive"};
constexpr Flag AbsoluteTolerance{"float_absolute_tolerance", "--float-absolute-tolerance"};
constexpr Flag RelativeTolerance{"float_relative_tolerance", "--float-relative-tolerance"};
constexpr Flag Tolerance{"float_tolerance", "--float-tolerance"};

bool is(std::string_view argument, const Flag& flag) { return argument == flag.name || argument == flag.option; }

}  // namespace

std::optional<double> packageReal(std::string_view word) {
  std::string_view rest = word;
  const bool negative = !rest.empty() && rest[0] == '-';
  if (!rest.empty() && (rest[0] == '-' || rest[0] == '+')) rest.remove_prefix(1);
  double value = 0;
  std::from_chars_result read{};
  std::string_view number;
  const bool hex = rest.size() > 2 && rest[0] == '0' && (rest[1] | 0x20) == 'x' &&
                   mantissaLength(rest.substr(2), isHexDigit) != 0;
  if (hex) {
    number = rest.substr(2, numberLength(rest.substr(2), isHexDigit, 'p'));
    read = std::from_chars(number.data(), number.data() + number.size(), value, std::chars_format::hex);
  } else {
    number = rest.substr(0, numberLength(rest, isDigit, 'e'));
    read = std::from_chars(number.data(), number.data() + number.size(), value, std::chars_format::general);
  }
  if (number.empty()) return std::nullopt;
  if (read.ec == std::errc::result_out_of_range) return outOfRange(word);
  if (read.ec != std::errc() || read.ptr != number.data() + number.size()) return std::nullopt;
  return negative ? -value : value;
}

PackageFlags packageFlags() {
  PackageFlags flags;
  const std::span<const std::string_view> arguments = extraArguments();
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    if (is(argument, CaseSensitive)) {
      flags.caseSensitive = true;
      continue;
    }
    if (is(argument, SpaceChangeSensitive)) {
      flags.spaceChangeSensitive = true;
      continue;
    }
    const bool absolute = is(argument, AbsoluteTolerance);
    const bool relative = is(argument, RelativeTolerance);
    const bool both = is(argument, Tolerance);
    if (!absolute && !relative && !both) finish(ResultCode::Fail, text("unknown flag \"", argument, "\""));
    if (i + 1 == arguments.size()) finish(ResultCode::Fail, text("\"", argument, "\" needs a real number, found nothing"));
    const std::optional<double> value = packageReal(arguments[++i]);
    if (!value) finish(ResultCode::Fail, text("\"", argument, "\" needs a real number, found \"", arguments[i], "\""));
    if (absolute || both) flags.absoluteTolerance = *value;
    if (relative || both) flags.relativeTolerance = *value;
  }
  return flags;
}

}  // namespace checklib
// ---- checklib/verdict/start_up.cc

namespace checklib {

constinit RunSettings runSettings;

namespace {

constexpr std::string_view NoCommandLineText =
    "checklib::startUp() was called before platform::startPlatform(argc, argv); "
    "call checklib::startUp(argc, argv)";

}  // namespace

void startUp(int argc, char** argv) {
  platform::startPlatform(argc, argv);
  startUp(protocol::defaultTextEncoding());
}

void startUp() { startUp(protocol::defaultTextEncoding()); }

void startUp(int argc, char** argv, TextEncoding texts) {
  platform::startPlatform(argc, argv);
  startUp(texts);
}

void startUp(TextEncoding texts) {
  startUpBegun = true;
  runSettings.textEncoding = texts;
  // First, so that even a usage message is shown in the checker's encoding.
  if (texts == TextEncoding::Utf8) platform::platform().setConsoleEncoding(TextEncoding::Utf8);
  if (!platform::platform().hasCommandLine()) finish(ResultCode::Fail, NoCommandLineText);
  protocol::openStreamsFromCommandLine({inputFile, outputFile, answerFile});
  armNoVerdictNet();
}

}  // namespace checklib
// ---- checklib/verdict/run_encoding.cc
// The text calls that follow the run's text encoding, as start-up set it:
// upperCase and sameWord fold letters as textutil does for that encoding.

namespace checklib {

Text255 upperCase(const Text255& text) { return upperCase(text, runSettings.textEncoding); }

bool sameWord(std::string_view a, std::string_view b, Letters letters) {
  if (letters == Letters::Exact) return a == b;
  return sameLetters(a, b, runSettings.textEncoding);
}

}  // namespace checklib
// ---- checklib/protocols/protocol_support.cc
// What every protocol needs of the shared part: opening and closing the
// streams, keeping the standard ones, writing a report file whole.

namespace checklib::protocol {

void openStreamsOnArguments(const RunStreams& streams, int input, int output, int answer,
                            reading::DataEnd dataEnd) {
  platform::Platform& system = platform::platform();
  StreamInternals::openArgument(streams.input, system.argument(input), StreamRole::Input,
                                system.argumentShown(input), dataEnd);
  StreamInternals::openArgument(streams.output, system.argument(output), StreamRole::Output,
                                system.argumentShown(output), dataEnd);
  StreamInternals::openArgument(streams.answer, system.argument(answer), StreamRole::Answer,
                                system.argumentShown(answer), dataEnd);
}

void closeStreams(const RunStreams& streams) {
  StreamInternals::closeFile(streams.input);
  StreamInternals::closeFile(streams.output);
  StreamInternals::closeFile(streams.answer);
}

void keepStandardStreams(platform::StrayWrites strays) {
  if (platform::platform().keepStandardStreams(strays) != platform::IoStatus::Ok) {
    finish(ResultCode::Fail, "Can not keep the standard output and standard error for the verdict");
  }
}

bool writeWholeFile(std::string_view name, platform::CreateRule rule, std::string_view bytes) {
  platform::Platform& system = platform::platform();
  platform::FileHandle file = 0;
  if (system.createForWriting(name, rule, file) != platform::IoStatus::Ok) return false;
  const bool written = system.writeBytes(file, bytes) == platform::IoStatus::Ok;
  const bool closed = system.closeWritten(file) == platform::IoStatus::Ok;
  return written && closed;
}

}  // namespace checklib::protocol
// ---- checklib/validator/validator.cc

#include <algorithm>
#include <cstdint>
#include <span>

// ---- checklib/protocols/validator_protocol.h
// How a validator's run meets the judge: one file per judge protocol defines
// these, and a validator is linked with the one it is built for. The reader
// never asks which.
#ifndef CHECKLIB_VALIDATOR_PROTOCOL_H_
#define CHECKLIB_VALIDATOR_PROTOCOL_H_


namespace checklib::validation {

// Before anything is read: sets the console's encoding to the judge's and
// hands the command line's flags to extraArguments(), where the protocol has
// either.
void setUpConsoleAndFlags();

// The data is valid; the run ends.
[[noreturn]] void reportValid(const Text255& comment);
// The data is not what the format asks: the test is wrong; the run ends.
[[noreturn]] void reportInvalid(const Text255& message);
// Neither: the validator or the system failed (a read error, an empty
// range, a run that ended without a verdict); the run ends, never as valid.
[[noreturn]] void reportFault(const Text255& message);

}  // namespace checklib::validation

#endif  // CHECKLIB_VALIDATOR_PROTOCOL_H_
// ---- checklib/validator/validator_internal.h
// What the library's start-up and its tests may do to a validator beyond the
// public calls: bind it to a file, and put it back as it was before.
#ifndef CHECKLIB_VALIDATOR_INTERNAL_H_
#define CHECKLIB_VALIDATOR_INTERNAL_H_

#include <cstdint>
#include <cstdlib>


namespace checklib {

// The validator that startValidator() returns.
extern Validator validatorInput;

// startValidator() over the platform installed now.
Validator& startValidatorOnPlatform();

class ValidatorInternals {
 public:
  static void attach(Validator& validator, std::intptr_t file) { validator.attach(file); }

  // As the validator is when the process starts; an attached file is closed
  // through the platform installed now.
  static void reset(Validator& validator) {
    validator.source_.close();
    std::free(validator.word_);
    validator.word_ = nullptr;
    validator.wordCapacity_ = 0;
    std::free(validator.ints_);
    validator.ints_ = nullptr;
    validator.intsCapacity_ = 0;
    validator.line_ = 1;
    validator.lineStart_ = 0;
    validator.reading_ = {};
  }
};

}  // namespace checklib

#endif  // CHECKLIB_VALIDATOR_INTERNAL_H_

namespace checklib {

namespace {

// The bytes of a word or a number, and of a line without its line end.
constexpr auto isVisibleAscii = [](std::uint8_t byte) { return byte >= 0x21 && byte <= 0x7E; };
constexpr auto isNotLineFeed = [](std::uint8_t byte) { return byte != '\n'; };

// At most this many bytes of a word are quoted in a message, so that a long
// one cannot crowd out the rest.
constexpr std::size_t MaxQuoted = 32;

constexpr std::string_view EndOfData = "the end of data";

// What the net says of a run that ended without readEnd() or fail().
constexpr std::string_view ValidatorNoVerdictComment = "Validator ended without a verdict";

// The bytes in double quotes, the first MaxQuoted of them, as plain ASCII
// (printable bytes as themselves, '"' and '\' with a backslash, a tab, LF
// and CR as \t, \n and \r, any other byte as \xHH); "..." after the quotes
// says that more followed.
Text255 quotedRun(std::string_view bytes, bool more) {
  Text255 shown("\"");
  tokens::appendShown(shown, bytes, tokens::ValidatorQuoting, Text255::MaxLength, MaxQuoted);
  shown.append(std::string_view("\""));
  if (more || bytes.size() > MaxQuoted) shown.append(std::string_view("..."));
  return shown;
}

// A word of printable bytes, unquoted, cut as quoted() cuts.
Text255 shownWord(std::string_view word) {
  Text255 shown;
  tokens::appendShown(shown, word, tokens::ValidatorQuoting, Text255::MaxLength, MaxQuoted);
  if (word.size() > MaxQuoted) shown.append(std::string_view("..."));
  return shown;
}

// The validator's own fault: never the test's.
[[noreturn]] void fault(const Text255& message) { validation::reportFault(text("validator error: ") + message); }

// "an integer" or "an integer n".
Text255 named(std::string_view kind, std::string_view name) {
  return name.empty() ? Text255(kind) : text(kind, " ", name);
}

// " (reason)", or nothing.
Text255 inParentheses(std::string_view reason) {
  return reason.empty() ? Text255() : text(" (", reason, ")");
}

// Why the strict form refuses a word that is a real number's but for one
// rule; empty when it is none of them.
std::string_view realReason(std::string_view word) {
  constexpr tokens::RealSyntax WithLeadingZeros{false, true, false};
  constexpr tokens::RealSyntax WithNegativeZero{false, false, true};
  constexpr tokens::RealSyntax WithBoth{false, true, true};
  // The sign first, as for integers: "+01.5" is a plus sign.
  if (word.starts_with('+') && !word.starts_with("+-") && tokens::scanReal(word.substr(1), WithBoth).valid)
    return "plus sign";
  if (tokens::scanReal(word, WithLeadingZeros).valid) return "leading zero";
  if (tokens::scanReal(word, WithNegativeZero).valid) return "negative zero";
  return {};
}

Text255 digitsAfterPoint(std::size_t minDecimals, std::size_t maxDecimals) {
  if (minDecimals == maxDecimals) return text(minDecimals, minDecimals == 1 ? " digit" : " digits");
  return text(minDecimals, " to ", maxDecimals, " digits");
}

}  // namespace

// Set up before the program runs, buffer and all: no start-up cost.
constinit Validator validatorInput;

void Validator::attach(std::intptr_t file) {
  source_.attach(file, reading::DataEnd::AtPhysicalEnd);
  line_ = 1;
  lineStart_ = 0;
}

bool Validator::atEndOfData() {
  if (!source_.atEnd()) return false;
  if (source_.failed()) fault("Read error on standard input");
  return true;
}

// The validator as the token layer's takeRun reads it.
struct Validator::RunSource {
  Validator& validator;

  std::span<const std::uint8_t> window() {
    if (validator.atEndOfData()) return {};
    return {validator.source_.buffered(), validator.source_.bufferedSize()};
  }
  void skip(std::size_t n) { validator.source_.consume(n); }
  void copying() {}
};

template <typename InRun>
Validator::Run Validator::takeRun(std::size_t limit, InRun inRun) {
  // Most runs end inside the buffer and are returned where they lie; one
  // that reaches the buffer's end is copied, a buffer at a time.
  RunSource source{*this};
  const tokens::TakenRun run =
      tokens::takeRun(source, inRun, limit, tokens::InPlace::WhereItEnds, word_, wordCapacity_);
  if (run.outOfMemory) fault("Out of memory for a word");
  return {run.bytes, run.whole};
}

Validator::Run Validator::takeRun(std::size_t limit) { return takeRun(limit, isVisibleAscii); }

Text255 Validator::quoted(std::string_view word) { return quotedRun(word, false); }

Text255 Validator::found() {
  if (atEndOfData()) return Text255(EndOfData);
  const std::uint8_t byte = *source_.buffered();
  if (!isVisibleAscii(byte)) return quotedRun(std::string_view(reinterpret_cast<const char*>(&byte), 1), false);
  const Run run = takeRun(MaxQuoted);
  return quotedRun(run.bytes, !run.whole);
}

void Validator::invalidAt(Position at, const Text255& what) const {
  validation::reportInvalid(text("line ", at.line, ", column ", at.column, ": ") + what);
}

void Validator::expected(Position at, std::string_view what) {
  // At the start of a line, the end of data is after the line before.
  if (at.column == 1 && at.line > 1 && atEndOfData()) {
    validation::reportInvalid(text("after line ", at.line - 1, ": expected ", what, ", found ") +
                              Text255(EndOfData));
  }
  invalidAt(at, text("expected ", what, ", found ") + found());
}

void Validator::malformed(Position at, std::string_view what, const Run& run, std::string_view reason) {
  // Nothing of a word: what is there instead is shown.
  if (run.bytes.empty() && run.whole) expected(at, what);
  invalidAt(at, text("expected ", what, ", found ") + quotedRun(run.bytes, !run.whole) + inParentheses(reason));
}

Text255 Validator::integerName() const {
  if (reading_.name.empty() || reading_.element == 0) return Text255(reading_.name);
  return text(reading_.name, "[", reading_.element, "]");
}

bool Validator::tooFewHere() {
  if (reading_.count == 0) return false;
  // At the end of data a line that has not begun holds no integers: that is
  // an integer expected after the line before.
  return atEndOfData() ? column() != 1 : *source_.buffered() == '\n';
}

void Validator::tooFewIntegers() const {
  validation::reportInvalid(text("too few integers on line ", line_, ": expected ", reading_.count, ", found ",
                                 reading_.element - 1));
}

void Validator::integerOutOfRange(Position at, std::string_view word, std::int64_t min, std::int64_t max) const {
  const Text255 name = integerName();
  const Text255 value = name.empty() ? text("integer ", shownWord(word)) : text(name, " = ", shownWord(word));
  invalidAt(at, value + text(" is out of range [", min, ", ", max, "]"));
}

std::int64_t Validator::readIntInGeneral(std::int64_t min, std::int64_t max) {
  if (min > max) fault(text("readInt: empty range [", min, ", ", max, "]"));
  const Position at = position();
  // Whole, so that an integer beyond int64 of any length is told from a
  // word that is no integer.
  const Run run = takeRun(MaxWordLength);
  // One scan of the run decides. The quick scan's verdict is not handed
  // here: a word may end at a byte that is no blank (a NUL), where it sees
  // none, and carrying even its length out of the quick path costs a
  // validator's loop an instruction a number.
  const tokens::ScannedInteger scanned =
      run.whole ? tokens::scanInteger(run.bytes) : tokens::ScannedInteger{false, 0};
  if (!scanned.valid) {
    if (run.bytes.empty() && tooFewHere()) tooFewIntegers();
    const tokens::IntegerForm form = run.whole ? tokens::integerForm(run.bytes) : tokens::IntegerForm::NotAnInteger;
    if (form == tokens::IntegerForm::BeyondInt64) integerOutOfRange(at, run.bytes, min, max);
    malformed(at, named("an integer", integerName().view()).view(), run, tokens::integerFormReason(form));
  }
  if (scanned.value < min || scanned.value > max) integerOutOfRange(at, run.bytes, min, max);
  return scanned.value;
}

std::int64_t Validator::readInt(std::int64_t min, std::int64_t max, std::string_view name) {
  reading_ = {name, 0, 0};
  const std::int64_t value = readInt(min, max);
  reading_ = {};
  return value;
}

bool Validator::holdInts(std::size_t size, std::size_t count) {
  // Grown as the numbers come, never to the count a test declares: a count
  // of 10^9 before three numbers is an invalid test, not a run out of memory.
  return tokens::grow(ints_, intsCapacity_, size, count, tokens::LeastInts);
}

std::vector<std::int64_t> Validator::readInts(std::int64_t count, std::int64_t min, std::int64_t max,
                                              std::string_view name) {
  if (count < 0) fault(text("readInts: negative count ", count));
  if (count != 0 && min > max) fault(text("readInts: empty range [", min, ", ", max, "]"));
  const auto total = static_cast<std::size_t>(count);
  reading_ = {name, 0, total};
  // Read into the validator's own memory first: a run that ends on a bad
  // number leaves no vector behind, as no frame of the library may.
  for (std::size_t i = 0; i < total; ++i) {
    // Counted from 1 in the messages, as a statement counts: a[1] is the first.
    reading_.element = i + 1;
    if (i != 0) readSpace();
    const std::int64_t value = readInt(min, max);
    if (!holdInts(i + 1, total)) fault(text("Out of memory for ", count, " integers"));
    ints_[i] = value;
  }
  reading_ = {};
  return std::vector<std::int64_t>(ints_, ints_ + total);
}

double Validator::readReal(double min, double max, std::string_view name) {
  return readRealWithin(min, max, 0, MaxWordLength, name);
}

double Validator::readReal(double min, double max, std::size_t minDecimals, std::size_t maxDecimals,
                           std::string_view name) {
  if (minDecimals > maxDecimals) {
    fault(text("readReal: empty range of digits after the point [", minDecimals, ", ", maxDecimals, "]"));
  }
  return readRealWithin(min, max, minDecimals, maxDecimals, name);
}

double Validator::readRealWithin(double min, double max, std::size_t minDecimals, std::size_t maxDecimals,
                                 std::string_view name) {
  if (!(min <= max)) fault(text("readReal: empty range [", min, ", ", max, "]"));
  const Position at = position();
  const Run run = takeRun(MaxWordLength);
  const tokens::ScannedReal scanned = tokens::scanReal(run.bytes, tokens::StrictReals);
  if (!run.whole || !scanned.valid) {
    malformed(at, named("a real number", name).view(), run, run.whole ? realReason(run.bytes) : std::string_view());
  }
  if (scanned.decimals < minDecimals || scanned.decimals > maxDecimals) {
    invalidAt(at, text("expected ", digitsAfterPoint(minDecimals, maxDecimals), " after the point, found ") +
                      quotedRun(run.bytes, false));
  }
  // Beyond a double's range, an infinity of its sign: out of any finite range.
  if (!(scanned.value >= min && scanned.value <= max)) {
    const Text255 value = name.empty() ? text("real number ", shownWord(run.bytes)) : text(name, " = ", shownWord(run.bytes));
    invalidAt(at, value + text(" is out of range [", min, ", ", max, "]"));
  }
  return scanned.value;
}

void Validator::checkBytes(Position at, std::string_view bytes, const CharSet& chars, std::string_view kind,
                           std::string_view name) const {
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (chars.contains(static_cast<std::uint8_t>(bytes[i]))) continue;
    const Text255 whole = name.empty() ? text(kind, " ", quotedRun(bytes, false)) : text(name, " = ", quotedRun(bytes, false));
    invalidAt({at.line, at.column + i}, quotedRun(bytes.substr(i, 1), false) + text(" is not allowed in ") + whole);
  }
}

std::string_view Validator::readWordOf(std::size_t maxLength, const CharSet* chars, std::string_view name) {
  // The reader holds no longer word than MaxWordLength, whatever the caller
  // allows.
  maxLength = std::min(maxLength, MaxWordLength);
  const Position at = position();
  const Run run = takeRun(maxLength);
  if (!run.whole) {
    invalidAt(at, name.empty() ? text("word longer than ", maxLength, " bytes")
                               : text(name, " is longer than ", maxLength, " bytes"));
  }
  if (run.bytes.empty()) expected(at, named("a word", name).view());
  if (chars != nullptr) checkBytes(at, run.bytes, *chars, "word", name);
  return run.bytes;
}

std::string_view Validator::readWord(std::size_t maxLength, std::string_view name) {
  return readWordOf(maxLength, nullptr, name);
}

std::string_view Validator::readWord(std::size_t maxLength, const CharSet& chars, std::string_view name) {
  return readWordOf(maxLength, &chars, name);
}

std::string_view Validator::readLine(std::size_t maxLength, std::string_view name) {
  return readLine(maxLength, Printable, name);
}

std::string_view Validator::readLine(std::size_t maxLength, const CharSet& chars, std::string_view name) {
  maxLength = std::min(maxLength, MaxWordLength);
  const Position at = position();
  const Run run = takeRun(maxLength, isNotLineFeed);
  if (!run.whole) {
    invalidAt(at, name.empty() ? text("line longer than ", maxLength, " bytes")
                               : text(name, " is longer than ", maxLength, " bytes"));
  }
  checkBytes(at, run.bytes, chars, "line", name);
  // A line left in the buffer stops at its LF there, which is consumed
  // without a refill: the bytes stay where they are.
  readLineEnd();
  return run.bytes;
}

void Validator::readSeparatorInGeneral(std::uint8_t separator) {
  const Position at = position();
  if (!atEndOfData() && *source_.buffered() == separator) {
    source_.consume(1);
    if (separator == '\n') startLine();
    return;
  }
  if (separator == ' ' && tooFewHere()) tooFewIntegers();
  expected(at, separator == '\n' ? "a line end" : "a space");
}

void Validator::readEnd() { readEnd(Text255("valid")); }

void Validator::readEnd(const Text255& comment) {
  if (!atEndOfData()) expected(position(), EndOfData);
  validation::reportValid(comment);
}

void Validator::fail(const Text255& message) { validation::reportInvalid(message); }

namespace {

[[noreturn]] void reportNoVerdict(const Text255& comment) { fault(comment); }

}  // namespace

Validator& startValidatorOnPlatform() {
  // A start-up too: the verdicts that follow are the validator's own.
  startUpBegun = true;
  validation::setUpConsoleAndFlags();
  platform::FileHandle file = 0;
  if (platform::platform().openStandardInput(file) != platform::OpenStatus::Ok)
    fault("Cannot read the test from standard input");
  ValidatorInternals::attach(validatorInput, file);
  armNoVerdictNet(NoVerdictEnding{&reportNoVerdict, ValidatorNoVerdictComment});
  return validatorInput;
}

Validator& startValidator(int argc, char** argv) {
  platform::startPlatform(argc, argv);
  return startValidatorOnPlatform();
}

}  // namespace checklib
// ---- checklib/interaction/interactor.cc
// What every protocol of interactors shares: the solution's channels (what
// is sent and not read yet, reads that send it while they wait), the check
// of an accept against what is left of the solution's output, and start-up.

#include <array>
#include <cstdlib>
#include <cstring>

// ---- checklib/protocols/interactor_protocol.h
// How an interactor's run meets the judge: one file per judge protocol
// (protocols/<protocol>_interactor.cc) defines these; the verdict leaves as
// the protocol's checkers report theirs (protocol::reportVerdict).
#ifndef CHECKLIB_INTERACTOR_PROTOCOL_H_
#define CHECKLIB_INTERACTOR_PROTOCOL_H_

#include <cstdint>
#include <string_view>


namespace checklib::interaction {

// Reads the command line, fills runSettings (its text encoding is set
// already), opens inputFile and answerFile, and opens the solution's pipes,
// handing each solution's pair to addSolution(); a call the protocol does
// not know ends the run as a Fail.
void startProtocol();

// Writes one line, its LF included, for the checker that judges after the
// interactor; protocols without one drop it.
void recordLine(std::string_view line);

// The pass of a multi-pass run, from 1; 1 where the protocol has no passes.
std::int64_t passNumber();

// Writes what the next pass reads as its test input, and what tells that
// pass its number; the verdict of this pass follows. A protocol without
// passes ends the run as a Fail.
void writeNextPass(std::string_view input);

// What interaction/interactor.cc offers the protocols.

// Talks with one more solution: its output is read from `fromSolution`, its
// input written to `toSolution` (opened by the platform for sending).
void addSolution(platform::FileHandle fromSolution, platform::FileHandle toSolution);

}  // namespace checklib::interaction

#endif  // CHECKLIB_INTERACTOR_PROTOCOL_H_

namespace checklib {

constinit InputStream solution;

namespace interaction {

namespace {

using platform::FileHandle;
using platform::NoPipe;
using platform::SendStatus;

// CMS starts as many solution processes as a task asks; more than this
// many is no task's.
constexpr std::size_t MaxSolutions = 16;
// How long a send past MaxUnreadBytes waits for the solution to read, and
// how long an accept waits for the rest of the solution's output.
constexpr int StallMilliseconds = 1000;
constexpr std::uint64_t DrainMilliseconds = 1000;

// Bytes sent that the pipe has not taken yet, oldest first.
class Outbox {
 public:
  constexpr Outbox() = default;
  Outbox(const Outbox&) = delete;
  Outbox& operator=(const Outbox&) = delete;

  bool empty() const { return begin_ == end_; }
  std::size_t size() const { return end_ - begin_; }
  std::string_view pending() const { return {bytes_ + begin_, end_ - begin_}; }
  void drop(std::size_t n) {
    begin_ += n;
    if (begin_ == end_) begin_ = end_ = 0;
  }
  void clear() { begin_ = end_ = 0; }
  // False when memory runs out.
  bool push(std::string_view bytes) {
    if (bytes.size() > capacity_ - end_) {
      // What is pending moves to the front first; the buffer grows only
      // when that does not make room.
      const std::size_t held = size();
      if (begin_ != 0) std::memmove(bytes_, bytes_ + begin_, held);
      begin_ = 0;
      end_ = held;
      if (bytes.size() > capacity_ - end_) {
        std::size_t capacity = capacity_ == 0 ? 4096 : capacity_;
        while (capacity - end_ < bytes.size()) capacity *= 2;
        // NOLINTNEXTLINE(cppcoreguidelines-no-malloc): no exceptions, so no new
        auto* grown = static_cast<char*>(std::realloc(bytes_, capacity));
        if (grown == nullptr) return false;
        bytes_ = grown;
        capacity_ = capacity;
      }
    }
    std::memcpy(bytes_ + end_, bytes.data(), bytes.size());
    end_ += bytes.size();
    return true;
  }

 private:
  char* bytes_ = nullptr;
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
  std::size_t capacity_ = 0;
};

// One solution: the pipe its output is read from, the one its input is
// written to, and what waits to be written.
class Channel final : public reading::ChunkReader {
 public:
  constexpr Channel() = default;

  void bind(FileHandle fromSolution, FileHandle toSolution) {
    from_ = fromSolution;
    to_ = toSolution;
  }

  // The message, after what waits; a solution that has gone takes nothing.
  void send(std::string_view message) {
    if (gone_) return;
    pushOut();
    if (outbox_.empty() && !gone_) {
      // One write of the whole message, which a pipe with room takes whole.
      std::size_t sent = 0;
      noteSent(platform::platform().sendSome(to_, message, sent));
      message.remove_prefix(sent);
    }
    if (gone_ || message.empty()) return;
    if (!outbox_.push(message)) finish(ResultCode::Fail, "Out of memory for the messages to the solution");
    if (outbox_.size() > MaxUnreadBytes) waitForRoom();
  }

  // Sends what the pipe takes now, never waiting.
  void pushOut() {
    while (!outbox_.empty() && !gone_) {
      std::size_t sent = 0;
      if (!noteSent(platform::platform().sendSome(to_, outbox_.pending(), sent)) || sent == 0) return;
      outbox_.drop(sent);
    }
  }

  // From now on reads wait no later than `deadline`; one that would is
  // the end of the data, and timedOut() says so.
  void drainBy(std::uint64_t deadline) {
    draining_ = true;
    deadline_ = deadline;
  }
  bool timedOut() const { return timedOut_; }

  platform::IoStatus readChunk(std::intptr_t handle, std::span<std::uint8_t> into, std::size_t& got) override;

 private:
  // Takes the outcome of a send; false when nothing more can be sent now.
  bool noteSent(SendStatus status) {
    switch (status) {
      case SendStatus::Ok: return true;
      case SendStatus::Full: return false;
      case SendStatus::ReaderGone:
        // Its end of data is the next read's to report.
        gone_ = true;
        outbox_.clear();
        return false;
      case SendStatus::Error: break;
    }
    finish(ResultCode::Fail, "Write error (the solution's input)");
  }

  // The outbox is past its bound: the solution must read some of it soon.
  void waitForRoom() {
    platform::Platform& system = platform::platform();
    std::uint64_t progress = system.steadyMilliseconds();
    while (outbox_.size() > MaxUnreadBytes && !gone_) {
      const std::size_t before = outbox_.size();
      if (system.waitForPipes(NoPipe, to_, StallMilliseconds).writable) pushOut();
      const std::uint64_t now = system.steadyMilliseconds();
      if (outbox_.size() < before) {
        progress = now;
      } else if (now - progress >= StallMilliseconds) {
        finishByLibrary(ResultCode::WrongAnswer, "the solution does not read its input");
      }
    }
  }

  // Milliseconds left before the deadline, at least 0.
  int remaining() const {
    const std::uint64_t now = platform::platform().steadyMilliseconds();
    return now >= deadline_ ? 0 : static_cast<int>(deadline_ - now);
  }

  FileHandle from_ = NoPipe;
  FileHandle to_ = NoPipe;
  Outbox outbox_;
  // The solution no longer reads its input: what is sent goes nowhere.
  bool gone_ = false;
  bool draining_ = false;
  std::uint64_t deadline_ = 0;
  bool timedOut_ = false;
};

constinit std::array<Channel, MaxSolutions> channels;
// The outputs of the solutions after the first, which is `solution`.
constinit std::array<InputStream, MaxSolutions - 1> moreSolutions;
constinit std::size_t channelCount = 0;
constinit detail::Message message;

platform::IoStatus Channel::readChunk(std::intptr_t handle, std::span<std::uint8_t> into, std::size_t& got) {
  platform::Platform& system = platform::platform();
  got = 0;
  // What waits for the other solutions goes as far as their pipes take it.
  for (std::size_t i = 0; i < channelCount; ++i) channels[i].pushOut();
  // Before the read waits, everything sent to this solution is out: it may
  // be what the solution waits for.
  while (!outbox_.empty() && !gone_) {
    const int timeout = draining_ ? remaining() : -1;
    const platform::PipeReadiness ready = system.waitForPipes(from_, to_, timeout);
    if (ready.writable) pushOut();
    if (ready.readable) break;
    if (draining_ && remaining() == 0) {
      timedOut_ = true;
      return platform::IoStatus::Ok;
    }
  }
  if (draining_ && !system.waitForPipes(from_, NoPipe, remaining()).readable) {
    timedOut_ = true;
    return platform::IoStatus::Ok;
  }
  return system.readChunk(handle, into, got);
}

// An accept stands only if what is left of every solution's output is
// blanks, read until it ends or the time for it is up; else the stream with
// more is returned.
const InputStream* dataLeft(Text255& comment) {
  const std::uint64_t deadline = platform::platform().steadyMilliseconds() + DrainMilliseconds;
  bool stillWriting = false;
  for (std::size_t i = 0; i < channelCount; ++i) {
    channels[i].drainBy(deadline);
    InputStream& stream = solutionAt(i);
    stream.skipChars(Blanks);
    if (!stream.atEnd()) return &stream;
    stillWriting = stillWriting || channels[i].timedOut();
  }
  if (stillWriting) comment.append(std::string_view(" (the solution's output had not ended when it was judged)"));
  return nullptr;
}

[[noreturn]] void failInteractor(const Text255& comment) { finish(ResultCode::Fail, comment); }

}  // namespace

void addSolution(FileHandle fromSolution, FileHandle toSolution) {
  if (channelCount == MaxSolutions) finish(ResultCode::Fail, text("More than ", MaxSolutions, " solutions"));
  Channel& channel = channels[channelCount];
  InputStream* const stream = channelCount == 0 ? &solution : &moreSolutions[channelCount - 1];
  ++channelCount;
  channel.bind(fromSolution, toSolution);
  StreamInternals::openPipe(*stream, fromSolution, StreamRole::Output, "solution");
  StreamInternals::readPipeThrough(*stream, &channel);
}

}  // namespace interaction

std::size_t solutionCount() { return interaction::channelCount; }

InputStream& solutionAt(std::size_t index) {
  if (index >= interaction::channelCount) {
    finish(ResultCode::Fail, text("solutionAt(", index, "): there are ", interaction::channelCount, " solutions"));
  }
  return index == 0 ? solution : interaction::moreSolutions[index - 1];
}

namespace detail {

void Message::append(std::string_view bytes) {
  if (bytes.size() > capacity_ - size_) {
    std::size_t capacity = capacity_ == 0 ? 256 : capacity_;
    while (capacity - size_ < bytes.size()) capacity *= 2;
    // NOLINTNEXTLINE(cppcoreguidelines-no-malloc): no exceptions, so no new
    auto* grown = static_cast<char*>(std::realloc(bytes_, capacity));
    if (grown == nullptr) finish(ResultCode::Fail, "Out of memory for a message");
    bytes_ = grown;
    capacity_ = capacity;
  }
  std::memcpy(bytes_ + size_, bytes.data(), bytes.size());
  size_ += bytes.size();
}

Message& newMessage() {
  interaction::message.clear();
  return interaction::message;
}

void sendMessage(std::size_t index) {
  if (index >= interaction::channelCount) {
    finish(ResultCode::Fail, text("sendTo(", index, "): there are ", interaction::channelCount, " solutions"));
  }
  interaction::message.append("\n");
  interaction::channels[index].send(interaction::message.view());
}

void recordMessage() {
  interaction::message.append("\n");
  interaction::recordLine(interaction::message.view());
}

}  // namespace detail

std::int64_t passNumber() { return interaction::passNumber(); }

void nextPass(std::string_view nextInput, const Text255& comment) {
  // The pass's input is written only for a pass that ends accepted: a judge
  // takes nextpass.in beside any other verdict as its own error.
  setAcceptCheck(nullptr);
  Text255 noted = comment;
  if (const InputStream* left = interaction::dataLeft(noted)) finishWithDataLeft(*left);
  interaction::writeNextPass(nextInput);
  finish(ResultCode::Ok, noted);
}

void QueryLimit::take() {
  if (++used_ > max_) finishByLibrary(ResultCode::WrongAnswer, text("more than ", max_, " ", name_));
}

void startInteractor(int argc, char** argv) { startInteractor(argc, argv, protocol::defaultTextEncoding()); }

void startInteractor(int argc, char** argv, TextEncoding texts) {
  platform::startPlatform(argc, argv);
  startUpBegun = true;
  runSettings.textEncoding = texts;
  if (texts == TextEncoding::Utf8) platform::platform().setConsoleEncoding(TextEncoding::Utf8);
  interaction::startProtocol();
  setAcceptCheck(&interaction::dataLeft);
  armNoVerdictNet(NoVerdictEnding{&interaction::failInteractor, InteractorNoVerdictComment});
}

}  // namespace checklib
#if defined(__x86_64__) || defined(_M_X64)
// ---- checklib/reading/line_feeds_sse2.cc
// LFs counted on x86-64, whose every processor has SSE2: by hand, into
// byte-wide counters summed before any can pass 255; the compiler's own
// vectors of the portable loop take half as many instructions again.
#include <emmintrin.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>


namespace checklib {

namespace {

__m128i loadVector(const std::uint8_t* p) {
  __m128i vector;
  std::memcpy(&vector, p, sizeof vector);
  return vector;
}

}  // namespace

std::uint64_t countLineFeeds(const std::uint8_t* from, std::size_t size) {
  // A counter byte gains at most 4 a step (one per vector of the 64 bytes
  // it sums), so 63 steps keep it at 252, below 256.
  constexpr std::size_t StepsBeforeASum = 63;
  std::uint64_t ends = 0;
  std::size_t i = 0;
  const __m128i lf = _mm_set1_epi8('\n');
  const auto lfsAt = [from, lf](std::size_t at) { return _mm_cmpeq_epi8(loadVector(from + at), lf); };
  while (size - i >= 64) {
    const std::size_t steps = std::min<std::size_t>((size - i) / 64, StepsBeforeASum);
    __m128i counts = _mm_setzero_si128();
    for (std::size_t step = 0; step < steps; ++step, i += 64) {
      // Each equal lane is -1: subtracting the sum of four adds up to 4.
      counts = _mm_sub_epi8(counts, _mm_add_epi8(_mm_add_epi8(lfsAt(i), lfsAt(i + 16)),
                                                 _mm_add_epi8(lfsAt(i + 32), lfsAt(i + 48))));
    }
    const __m128i sums = _mm_sad_epu8(counts, _mm_setzero_si128());
    ends += static_cast<std::uint64_t>(_mm_cvtsi128_si64(sums)) +
            static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(sums, sums)));
  }
  for (; i < size; ++i) ends += static_cast<std::uint64_t>(from[i] == '\n');
  return ends;
}

}  // namespace checklib
#else
// ---- checklib/reading/line_feeds_portable.cc
// LFs counted on any machine.
#include <cstddef>
#include <cstdint>


namespace checklib {

std::uint64_t countLineFeeds(const std::uint8_t* from, std::size_t size) {
  std::uint64_t ends = 0;
  std::size_t i = 0;
  // 64 bytes a step into a byte-wide sum, without branches, which the
  // compiler vectorises at -O2.
  for (; i + 64 <= size; i += 64) {
    std::uint8_t block = 0;
    for (std::size_t k = 0; k < 64; ++k) block = static_cast<std::uint8_t>(block + (from[i + k] == '\n'));
    ends += block;
  }
  for (; i < size; ++i) ends += static_cast<std::uint64_t>(from[i] == '\n');
  return ends;
}

}  // namespace checklib
#endif
// ---- checklib/protocols/kattis.cc
// The ICPC problem package format's output validator protocol, as
// problemtools, DOMjudge and Kattis speak it:
//   NAME-kattis <input> <answer> <feedback_dir> [arguments...] < team_output
// Exit 42 is accepted, 43 a wrong answer, anything else a judge error (1
// here). The judges' message goes to judgemessage.txt in the feedback
// directory, a team message to teammessage.txt and a partial score to
// score.txt; nothing else is written there, nothing anywhere else, and a
// run that fails takes back the team message and the score it wrote. Files
// are read to their physical end: 0x1A is data.
#include <array>
#include <cstring>

// ---- checklib/protocols/kattis_internal.h
// What the kattis protocol's programs share beyond the verdict: the command
// line up to the feedback directory and the arguments after it.
#ifndef CHECKLIB_KATTIS_INTERNAL_H_
#define CHECKLIB_KATTIS_INTERNAL_H_

#include <array>
#include <string_view>

namespace checklib::protocol {

// Takes `<input> <answer> <feedback_dir> [arguments...]`: the feedback
// directory for the verdict, the arguments for extraArguments(), the two
// files protected from the feedback files; opens nothing. A call without
// them is a Fail `usage`.
void takeCommandLine(std::string_view usage);

// Writes a file of the feedback directory as the verdict's files are
// written; false if it could not be.
bool writeFeedbackFile(std::string_view name, std::string_view bytes);
// The path of a file of the feedback directory; false if it does not fit.
bool feedbackFilePath(std::string_view name, std::array<char, 8192>& path, std::string_view& joined);

// From now on the judge message and the team message are added to the files
// earlier passes of the run wrote, where there are such files.
void appendToFeedback();

}  // namespace checklib::protocol

#endif  // CHECKLIB_KATTIS_INTERNAL_H_

namespace checklib::protocol {

namespace {

constexpr int AcceptedExit = 42;
constexpr int RejectedExit = 43;
constexpr int JudgeErrorExit = 1;

constexpr reading::DataEnd FilesEnd = reading::DataEnd::AtPhysicalEnd;

constexpr std::string_view UsageText =
    "Program must be run with the following arguments: "
    "<input> <answer> <feedback_dir> [<argument>...] < <team_output>";

// Set once the command line is known good; until then a verdict has nowhere
// but the console to go.
constinit std::string_view feedbackDirectory;
constinit std::string_view feedbackDirectoryShown;

// A feedback file's path: the directory, a "/" unless it ends in one, the
// name. False if it does not fit.
bool feedbackPath(std::string_view name, std::array<char, 8192>& path, std::string_view& joined) {
  // A backslash separates folders on Windows only; elsewhere it is part of a name.
  const bool separated = !feedbackDirectory.empty() && platform::isPathSeparator(feedbackDirectory.back());
  const std::size_t size = feedbackDirectory.size() + (separated ? 0 : 1) + name.size();
  if (size > path.size()) return false;
  std::memcpy(path.data(), feedbackDirectory.data(), feedbackDirectory.size());
  std::size_t at = feedbackDirectory.size();
  if (!separated) path[at++] = '/';
  std::memcpy(path.data() + at, name.data(), name.size());
  joined = {path.data(), size};
  return true;
}

// Writes one feedback file; false if its path does not fit or any of the
// writing failed. The judge names the directory, not what stands in it: a
// link there could lead anywhere, and only a regular file of the directory
// itself is written.
bool writeOneFeedbackFile(std::string_view name, std::string_view bytes) {
  std::array<char, 8192> path;
  std::string_view joined;
  return feedbackPath(name, path, joined) &&
         writeWholeFile(joined, platform::CreateRule::RegularEntryOnly, bytes);
}

// In the later passes of a multi-pass run the judge message and the team
// message are added to what the earlier passes wrote.
constinit bool appending = false;

bool writeAppended(std::string_view name, std::string_view bytes) {
  if (!appending) return writeOneFeedbackFile(name, bytes);
  std::array<char, 8192> path;
  std::string_view joined;
  if (!feedbackPath(name, path, joined)) return false;
  platform::Platform& system = platform::platform();
  platform::FileHandle file = 0;
  // A file no earlier pass wrote is written as in a first pass.
  if (system.openForAppending(joined, file) != platform::IoStatus::Ok) {
    return writeWholeFile(joined, platform::CreateRule::RegularEntryOnly, bytes);
  }
  const bool written = system.writeBytes(file, bytes) == platform::IoStatus::Ok;
  return system.closeWritten(file) == platform::IoStatus::Ok && written;
}

// The console line, as the classic protocol shows it without a result file.
void showConsoleLine(const Verdict& verdict) {
  platform::Platform& system = platform::platform();
  if (verdict.code == ResultCode::Fail) system.soundTone();
  system.setConsoleColor(verdict.color);
  system.writeConsole(verdict.title);
  system.setConsoleColor(platform::ConsoleColor::Normal);
  Text255 comment = verdict.comment;
  system.writeConsole(comment.append(std::string_view(" ")).view());
  system.writeConsoleLineEnd();
}

bool writeJudgeMessage(const Verdict& verdict) {
  Utf8Text message;
  message.appendShown(verdict.title, runSettings.textEncoding);
  message.appendShown(verdict.comment.view(), runSettings.textEncoding);
  message.append("\n");
  return writeAppended("judgemessage.txt", message.view());
}

// Removes the team message and the score that this run wrote for a verdict
// it then could not report: neither may stand beside a Fail. A file of that
// name that this run did not write is kept.
void removeVerdictFiles() {
  for (const std::string_view name : {"teammessage.txt", "score.txt"}) {
    std::array<char, 8192> path;
    std::string_view joined;
    if (feedbackPath(name, path, joined)) static_cast<void>(platform::platform().removeCreated(joined));
  }
}

// A Fail of the protocol itself, reported wherever it still can be: the
// judge message replaces one already written, which would tell another story,
// and the other files written go.
[[noreturn]] void failInProtocol(const Text255& comment, bool judgeMessageToo) {
  const Verdict fail = *verdictFor(ResultCode::Fail, comment);
  if (judgeMessageToo) {
    removeVerdictFiles();
    writeJudgeMessage(fail);
  }
  showConsoleLine(fail);
  platform::exitProcess(JudgeErrorExit);
}

bool writeFeedback(const Verdict& verdict, std::optional<double> score) {
  if (!writeJudgeMessage(verdict)) return false;
  if (verdict.code == ResultCode::Fail) return true;
  if (const Text255* team = contestantMessage()) {
    Utf8Text teamText;
    teamText.appendShown(team->view(), runSettings.textEncoding);
    teamText.append("\n");
    if (!writeAppended("teammessage.txt", teamText.view())) return false;
  }
  // A judge takes score.txt beside a wrong answer as its own error.
  if (score && verdict.code == ResultCode::Ok) {
    Utf8Text scoreText;
    scoreText.appendScore(*score);
    scoreText.append("\n");
    if (!writeOneFeedbackFile("score.txt", scoreText.view())) return false;
  }
  return true;
}

}  // namespace

bool writeFeedbackFile(std::string_view name, std::string_view bytes) { return writeOneFeedbackFile(name, bytes); }

bool feedbackFilePath(std::string_view name, std::array<char, 8192>& path, std::string_view& joined) {
  return feedbackPath(name, path, joined);
}

void appendToFeedback() { appending = true; }

void takeCommandLine(std::string_view usage) {
  platform::Platform& system = platform::platform();
  // Not known good yet, even where an earlier run in this process (a test's)
  // set it.
  feedbackDirectory = {};
  feedbackDirectoryShown = {};
  runSettings.dataEnd = FilesEnd;
  const int count = system.argumentCount();
  // An empty directory name would put the feedback files in the working
  // directory.
  if (count < 3 || system.argument(3).empty()) finish(ResultCode::Fail, usage);
  detail::keepExtraArguments(4);
  // No feedback file may destroy a file the run reads.
  system.protectFromWriting(system.argument(1));
  system.protectFromWriting(system.argument(2));
  feedbackDirectory = system.argument(3);
  feedbackDirectoryShown = system.argumentShown(3);
}

void openStreamsFromCommandLine(const RunStreams& streams) {
  platform::Platform& system = platform::platform();
  takeCommandLine(UsageText);
  // The standard input is opened first: were it closed, a file opened
  // before it would take its descriptor.
  StreamInternals::openStandardInput(streams.output, StreamRole::Output, "standard input", FilesEnd);
  StreamInternals::openArgument(streams.input, system.argument(1), StreamRole::Input, system.argumentShown(1),
                                FilesEnd);
  StreamInternals::openArgument(streams.answer, system.argument(2), StreamRole::Answer,
                                system.argumentShown(2), FilesEnd);
}

void reportVerdict(const Verdict& verdict, std::optional<double> score, const RunStreams& streams) {
  if (feedbackDirectory.empty()) failInProtocol(verdict.comment, false);
  const bool written = writeFeedback(verdict, score);
  // A Fail is on the console whatever became of its file.
  if (!written && verdict.code != ResultCode::Fail) {
    failInProtocol("Can not write to the feedback directory " + Text255(feedbackDirectoryShown), true);
  }
  showConsoleLine(verdict);
  if (verdict.code == ResultCode::Fail) platform::exitProcess(JudgeErrorExit);
  closeStreams(streams);
  platform::exitProcess(verdict.code == ResultCode::Ok ? AcceptedExit : RejectedExit);
}

TextEncoding defaultTextEncoding() { return TextEncoding::Utf8; }

bool locatesExtraData() { return true; }

}  // namespace checklib::protocol
// ---- checklib/protocols/kattis_validator.cc
// The ICPC problem package format's input validator protocol, as
// problemtools, DOMjudge and Kattis speak it:
//   NAME-kattis [flags...] < testcase
// Exit 42 is valid and 43 invalid, with the message on standard error in
// UTF-8; anything else is a judge error (1 here), for the validator's own
// faults. The flags reach the validator through extraArguments().

namespace checklib::validation {

namespace {

constexpr int ValidExit = 42;
constexpr int InvalidExit = 43;
constexpr int JudgeErrorExit = 1;

[[noreturn]] void leave(int code, const Text255& message) {
  platform::Platform& system = platform::platform();
  if (!message.empty()) {
    system.writeConsole(message.view());
    system.writeConsoleLineEnd();
  }
  platform::exitProcess(code);
}

}  // namespace

void setUpConsoleAndFlags() {
  platform::platform().setConsoleEncoding(TextEncoding::Utf8);
  detail::keepExtraArguments(1);
}

// A judge shows what a validator writes only when it rejects: a valid run
// writes nothing.
void reportValid(const Text255& comment) {
  static_cast<void>(comment);
  leave(ValidExit, Text255());
}

void reportInvalid(const Text255& message) { leave(InvalidExit, message); }

void reportFault(const Text255& message) { leave(JudgeErrorExit, message); }

}  // namespace checklib::validation
// ---- checklib/protocols/kattis_interactor.cc
// The ICPC problem package format's interactive validator protocol, as
// problemtools, DOMjudge and Kattis speak it:
//   NAME-kattis <input> <answer> <feedback_dir> [arguments...] < from_solution > to_solution
// The verdict leaves as the kattis checker's does (42, 43, 1 and the
// feedback files). What the interactor writes to its standard output
// itself goes to its standard error, never to the solution.
#include <array>
#include <cstdint>


namespace checklib::interaction {

namespace {

constexpr std::string_view UsageText =
    "Program must be run with the following arguments: "
    "<input> <answer> <feedback_dir> [<argument>...] < <from_solution> > <to_solution>";

// The feedback directory lasts from pass to pass of a run: each pass but
// the last leaves an empty file named for the next pass's number there
// (checklib_pass_2, ...), which judges show no more than any empty file.
constexpr std::string_view PassFilePrefix = "checklib_pass_";
// More passes than any judge allows (problemtools' default is 2).
constexpr std::int64_t MaxPasses = 1000;

constinit std::int64_t pass = 1;

// The path of the file that marks pass `number`; false if it does not fit.
bool passFilePath(std::int64_t number, std::array<char, 8192>& path, std::string_view& joined) {
  const Text255 name = text(PassFilePrefix, number);
  return protocol::feedbackFilePath(name.view(), path, joined);
}

// The highest pass whose mark is there, or 1.
std::int64_t passFound() {
  platform::Platform& system = platform::platform();
  std::int64_t found = 1;
  while (found < MaxPasses) {
    std::array<char, 8192> path;
    std::string_view joined;
    platform::FileHandle file = 0;
    if (!passFilePath(found + 1, path, joined) || system.openForReading(joined, file) != platform::OpenStatus::Ok) {
      break;
    }
    system.closeForReading(file);
    ++found;
  }
  return found;
}

}  // namespace

std::int64_t passNumber() { return pass; }

void writeNextPass(std::string_view input) {
  if (pass == MaxPasses) finish(ResultCode::Fail, text("nextPass: more than ", MaxPasses, " passes"));
  const Text255 mark = text(PassFilePrefix, pass + 1);
  if (!protocol::writeFeedbackFile("nextpass.in", input) || !protocol::writeFeedbackFile(mark.view(), "")) {
    finish(ResultCode::Fail, "Can not write the next pass's input to the feedback directory");
  }
}

void startProtocol() {
  platform::Platform& system = platform::platform();
  protocol::takeCommandLine(UsageText);
  pass = passFound();
  // Each pass adds its messages to those of the passes before it.
  if (pass > 1) protocol::appendToFeedback();
  // The standard output is the solution's input: what the interactor
  // writes there itself (a printf, std::cout) goes to the standard error.
  protocol::keepStandardStreams(platform::StrayWrites::ToStandardError);
  // The standard streams first: were one closed, a file opened before them
  // would take its descriptor.
  platform::FileHandle fromSolution = 0;
  platform::FileHandle toSolution = 0;
  if (system.openStandardInput(fromSolution) != platform::OpenStatus::Ok) {
    finish(ResultCode::Fail, "The solution's output (standard input) can not be read");
  }
  if (system.openStandardOutputForSending(toSolution) != platform::OpenStatus::Ok) {
    finish(ResultCode::Fail, "The solution's input (standard output) can not be written");
  }
  StreamInternals::openArgument(inputFile, system.argument(1), StreamRole::Input, system.argumentShown(1), runSettings.dataEnd);
  StreamInternals::openArgument(answerFile, system.argument(2), StreamRole::Answer, system.argumentShown(2), runSettings.dataEnd);
  addSolution(fromSolution, toSolution);
}

// No checker runs after a kattis interactor.
void recordLine(std::string_view line) { static_cast<void>(line); }

}  // namespace checklib::interaction

#endif  // CHECKLIB_KATTIS_HPP_
