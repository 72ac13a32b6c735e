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

#include "checklib/reading/byte_source.h"  // the stream's buffer, held in the stream for the inline reads
#include "textutil/textutil.h"             // Text255, TextEncoding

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
#include "checklib/detail/input_stream_inline.h"

#endif  // CHECKLIB_CHECKLIB_H_
