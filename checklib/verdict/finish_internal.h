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
