// What finish() decides, as plain functions, so that it can be tested without
// ending a process.
#ifndef CHECKLIB_FINISH_INTERNAL_H_
#define CHECKLIB_FINISH_INTERNAL_H_

#include <optional>
#include <string_view>

#include "checklib/checklib.h"
#include "platform/platform.h"  // ConsoleColor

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
// check of its own, which may add a note to the comment. False turns the
// accept into ExtraOutput.
using AcceptCheck = bool (*)(Text255& comment);
void setAcceptCheck(AcceptCheck check);

// Stops the net that turns a process end without a verdict into a Fail, for
// tests that run many checker runs in one process.
void disarmNoVerdictNet();

}  // namespace checklib

#endif  // CHECKLIB_FINISH_INTERNAL_H_
