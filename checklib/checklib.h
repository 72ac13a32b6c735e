// The verdict library: everything a checker needs besides the problem's own
// rule. A checker calls startUp(), reads the three streams and ends with
// finish(), which reports the verdict on the console, in the result file and
// through the exit code.
//
// Failures are never returned: whatever meets one calls finish() (or a
// stream's streamFail()), which ends the process.
#ifndef CHECKLIB_CHECKLIB_H_
#define CHECKLIB_CHECKLIB_H_

#include <array>
#include <cstdint>
#include <exception>
#include <initializer_list>
#include <span>
#include <string_view>

#include "platform/text_file.h"
#include "textutil/textutil.h"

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

// A set of byte values.
class CharSet {
 public:
  constexpr CharSet() = default;
  constexpr CharSet(std::initializer_list<std::uint8_t> bytes) {
    for (std::uint8_t b : bytes) words_[b >> 6] |= std::uint64_t{1} << (b & 63);
  }
  constexpr bool contains(std::uint8_t b) const {
    return ((words_[b >> 6] >> (b & 63)) & 1) != 0;
  }

 private:
  std::array<std::uint64_t, 4> words_{};
};

// The look-ahead of a stream whose data is exhausted; no data byte has it.
inline constexpr std::uint8_t EndMarker = 0x1A;
inline constexpr CharSet Blanks{0x09, 0x0A, 0x0D, 0x20};
inline constexpr CharSet LineEnds{0x0A, 0x0D, 0x1A};

struct RunSettings {
  // Whether the command line names a result file; an empty name is a name
  // too, one that cannot be created.
  bool resultFileNamed = false;
  // Used whole to create the file, so it is a view: the text it names (the
  // process arguments) must outlive the run.
  std::string_view resultFileName;
  bool xmlResult = false;
};
extern RunSettings runSettings;

// One of the three text files, read a byte at a time with one byte of
// look-ahead. The role decides how a failure is reported: the contestant's
// output gets the verdict passed, the test input and the jury answer always
// Fail with the file name added.
struct InputStream {
  // Binds the stream to a file and loads the first byte. A test input or
  // jury answer that is absent reads as empty; one that is there but cannot
  // be opened is a Fail. A contestant output that is absent or cannot be
  // opened is a presentation error "File not found", unless the system
  // failed (out of descriptors or memory, an I/O error): that is a Fail.
  // Messages quote `shownName`, the name as code page 866 text; by default
  // the name itself.
  void open(std::string_view fileName, StreamRole streamRole);
  void open(std::string_view fileName, StreamRole streamRole, std::string_view shownName);

  std::uint8_t currentChar() const { return current; }
  // Consumes the look-ahead and returns it; EndMarker at the end of data.
  std::uint8_t nextChar() {
    std::uint8_t taken = current;
    if (taken != EndMarker) advance();
    return taken;
  }
  bool atEnd() const { return current == EndMarker; }

  // Reports a failure of this stream and ends the run: the contestant's
  // output gets `code`, the test input and the jury answer a Fail with the
  // file name added. The message is cut at 255 bytes.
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

  // The unconsumed bytes already in memory, the look-ahead first; empty at
  // the end of data. For checkers that decide many lines at once.
  std::span<const std::uint8_t> window() const {
    if (current == EndMarker) return {};
    return {file.buffered() - 1, file.bufferedSize() + 1};
  }
  // Consumes the first n bytes of window(), 1 <= n <= window().size().
  void skipBytes(std::size_t n) {
    file.consume(n - 1);
    advance();
  }

  // Loads the next byte into `current` (EndMarker at the end of data); a read
  // error fails the stream.
  void advance();

  std::uint8_t current = EndMarker;  // the next unconsumed byte, or EndMarker
  platform::TextFile file;
  Text255 name{Text255::Cleared{}};
  StreamRole role = StreamRole::Input;
};

extern InputStream inputFile;
extern InputStream outputFile;
extern InputStream answerFile;

// The one exit of the system: checks an Ok once more against the contestant's
// output, reports the verdict and ends the process. The comment is cut at 255
// bytes.
[[noreturn]] void finish(ResultCode code, const Text255& comment);
[[noreturn]] inline void finish(ResultCode code, std::string_view comment) { finish(code, Text255(comment)); }
[[noreturn]] inline void finish(ResultCode code, const char* comment) { finish(code, Text255(comment)); }

// The comment of a run that ended without calling finish().
inline constexpr std::string_view NoVerdictComment = "Checker ended without a verdict";

namespace detail {
// Ends a process that terminates on an uncaught exception: a Fail with
// `comment` once start-up is done, else an abort as without the library.
[[noreturn]] void terminateWithoutVerdict(const Text255& comment);
}  // namespace detail


// Checks the command line, fills runSettings and opens the three streams, or
// ends the process with a Fail. From then on, every way out of the process
// other than finish() (a return from main, exit() from any depth, an
// uncaught exception) ends as finish(Fail, NoVerdictComment), the
// exception's what() added: no checker can end as accepted by mistake.
void startUp();

#if defined(__cpp_exceptions)
// A checker built with exceptions gets, from its own copy of this header, a
// terminate handler that reads the exception's what(): the library has no
// exceptions, and a checker without them pays nothing at start-up.
namespace detail {
[[noreturn]] inline void terminateReadingWhat() {
  Text255 comment(NoVerdictComment);
  try {
    if (const std::exception_ptr thrown = std::current_exception()) std::rethrow_exception(thrown);
  } catch (const std::exception& error) {
    comment.append(std::string_view(": ")).append(std::string_view(error.what()));
  } catch (...) {  // NOLINT(bugprone-empty-catch): nothing more is known of it
  }
  terminateWithoutVerdict(comment);
}
inline const std::terminate_handler previousTerminateHandler = std::set_terminate(&terminateReadingWhat);
}  // namespace detail
#endif

// The console line part: shown only when no result file is named.
void showColored(int color, const Text255& text);

// Letters a to z upper-cased; every other byte unchanged.
Text255 upperAscii(Text255 text);

}  // namespace checklib

#endif  // CHECKLIB_CHECKLIB_H_
