// What finish() decides, as plain functions, so that it can be tested without
// ending a process.
#ifndef CHECKLIB_FINISH_INTERNAL_H_
#define CHECKLIB_FINISH_INTERNAL_H_

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#include "checklib/checklib.h"

namespace checklib {

// The outcome words of the XML result form, by result number.
inline constexpr std::array<std::string_view, 8> outcomeNames = {
    "accepted",       "wrong-answer",        "presentation-error", "fail",
    "run-time-error", "time-limit-exceeded", "compilation-error",  "security-violation"};

// How a code is reported: its title, the title's colour, and the code and
// comment that the result file and exit code carry from then on.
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

int exitCodeFor(ResultCode reported, bool resultFileNamed);

// The bytes of a result file, built in memory and written at once. Appending
// past its capacity cannot happen with 255-byte texts.
class ResultText {
 public:
  static constexpr std::size_t Capacity = 2048;
  void append(std::string_view bytes);
  void appendNumber(int number);
  void appendLineEnd() { append("\r\n"); }
  std::string_view view() const { return {bytes_.data(), size_}; }

 private:
  std::size_t size_ = 0;
  std::array<char, Capacity> bytes_{};
};

// The comment as XML text. With Utf8, each valid non-ASCII character that
// XML allows is written as a character reference (&#x43E;) and every other
// byte at or above 0x80 as "?"; with Cp866 each such byte is "?".
void writeEscaped(ResultText& file, const Text255& text, TextEncoding encoding = TextEncoding::Cp866);
// The text as it is, but CR and LF written as "." (the plain form's comment).
void writeOnOneLine(ResultText& file, const Text255& text);
// The whole result file for a verdict, in the plain or the XML form.
void formatResultFile(ResultText& file, const Verdict& verdict, bool xml,
                      TextEncoding encoding = TextEncoding::Cp866);

// Drops the team message given, for tests that run several checker runs in
// one process.
void forgetTeamMessage();

// Set when start-up begins. Before that, a finish() with none of the three
// streams ever opened is a Fail NotStartedComment: the checker skipped
// start-up, and no verdict of it may stand.
extern bool startUpBegun;

// How an accepted verdict is checked before it stands: by default
// outputFile must hold nothing but blanks more; an interactor installs a
// check of its own, which may add a note to the comment. False turns the
// accept into ExtraOutput.
using AcceptCheck = bool (*)(Text255& comment);
void setAcceptCheck(AcceptCheck check);

// Stops the net that turns a process end without a verdict into a Fail, for
// tests that run many checker runs in one process.
void disarmNoVerdictNet();

}  // namespace checklib

#endif  // CHECKLIB_FINISH_INTERNAL_H_
