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

#include "checklib/checklib.h"             // Text255 and text() for messages, the word limit
#include "checklib/reading/byte_source.h"  // the buffer, held in the validator for the inline reads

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
#include "checklib/detail/validator_inline.h"

#endif  // CHECKLIB_VALIDATOR_H_
