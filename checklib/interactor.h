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

#include "checklib/checklib.h"  // InputStream, text()'s parts, finish()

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
