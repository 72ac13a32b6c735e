// What differs between the judges a checker can be built for: how the
// command line is read and how a verdict leaves the process. Each protocol
// is a file of its own (classic.cc, kattis.cc, cms.cc in this folder) and goes into an archive of its own; the rest of the
// library is shared and calls it through these functions.
#ifndef CHECKLIB_PROTOCOL_H_
#define CHECKLIB_PROTOCOL_H_

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#include "checklib/checklib.h"
#include "platform/platform.h"     // CreateRule
#include "textutil/judge_texts.h"  // Utf8Text, which the protocols write

namespace checklib::protocol {

// Reads the command line, fills runSettings (its text encoding is set
// already) and opens the three streams; a call the protocol does not know
// ends the run as a Fail.
void startRun();

// Reports the verdict and ends the process. `code` is one of Ok to
// ExtraOutput (any other value has become a Fail already), checked against
// the contestant's output; `score` is there when the checker gave one
// (finishWithScore), in [0, 1], with code Ok unless it is 0.
[[noreturn]] void reportVerdict(ResultCode code, std::optional<double> score, const Text255& comment);

// What the shared part offers the protocols.

// Closes the three streams, as a run that reports a verdict other than a
// Fail does before it exits.
void closeStreams();

// Creates (under `rule`), writes and closes the file `name`; false if any of
// it failed. The first error of a write is noticed only once the file is
// closed.
bool writeWholeFile(std::string_view name, platform::CreateRule rule, std::string_view bytes);

// The team message the checker gave, or null when it gave none (or an empty
// one).
const Text255* givenTeamMessage();

}  // namespace checklib::protocol

#endif  // CHECKLIB_PROTOCOL_H_
