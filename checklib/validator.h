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

  // `-?[0-9]+` without leading zeros ("0" itself aside), never "-0" or "+",
  // within [min, max]. Otherwise invalid: "expected an integer, found ..." or
  // "integer W is out of range [min, max]", at the number's first byte.
  [[gnu::always_inline]] inline std::int64_t readInt(std::int64_t min, std::int64_t max);
  // `count` integers as readInt takes them, one space between each two;
  // nothing before the first or after the last. The range message of a named
  // one says which: "a[17] = W is out of range [min, max]" (counted from 0,
  // as the vector is). A negative count is the validator's own fault.
  std::vector<std::int64_t> readInts(std::int64_t count, std::int64_t min, std::int64_t max,
                                     std::string_view name = {});

  // `-?(0|[1-9][0-9]*)(\.[0-9]+)?`, never a negative zero ("-0", "-0.00"),
  // within [min, max]: no exponent, no leading zeros, digits on both sides
  // of a point. The second form also needs minDecimals to maxDecimals digits
  // after the point (0 for none). Invalid otherwise, at the number's first
  // byte: "expected a real number, found ...", "expected 2 to 3 digits
  // after the point, found ..." or "real number W is out of range [min,
  // max]".
  double readReal(double min, double max);
  double readReal(double min, double max, std::size_t minDecimals, std::size_t maxDecimals);

  // A run of 1 to maxLength bytes 0x21 to 0x7E, valid until the next call on
  // the validator. Invalid otherwise: "expected a word, found ..." or "word
  // longer than N bytes". A maxLength above MaxWordLength is MaxWordLength:
  // a longer word is "word longer than 16777216 bytes".
  std::string_view readWord(std::size_t maxLength);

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
  // The run of word bytes from the next byte on, at most `limit` of them,
  // consumed, by the token layer's takeRun over RunSource.
  struct RunSource;
  Run takeRun(std::size_t limit);
  // What stands at the next byte, for a message: the end of data, the word
  // there, or the one byte.
  Text255 found();

  // readInt for what its quick path leaves: buffer edges, the end of data,
  // and every failure, decided by one scan of the run.
  std::int64_t readIntInGeneral(std::int64_t min, std::int64_t max);
  // An integer of readInts(count, min, max, name), the `index`-th.
  std::int64_t readNamedInt(std::string_view name, std::size_t index, std::int64_t min, std::int64_t max);
  void readSeparatorInGeneral(std::uint8_t separator);
  double readRealWithin(double min, double max, std::size_t minDecimals, std::size_t maxDecimals);
  // Ends the run as invalid with "line L, column C: " and `what`, for a
  // position taken before the offending bytes were consumed.
  struct Position {
    std::uint64_t line;
    std::uint64_t column;
  };
  Position position() const { return {line_, column()}; }
  [[noreturn]] void invalidAt(Position at, const Text255& what) const;
  [[noreturn]] void expected(Position at, std::string_view what);
  // For a run that is not the `what` sought: the run quoted, or what stands
  // there when the run is empty.
  [[noreturn]] void malformed(Position at, std::string_view what, const Run& run);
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
