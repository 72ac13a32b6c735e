// What differs between the judges a checker can be built for: how the
// command line is read and how a verdict leaves the process. Each protocol
// is a file of its own (classic.cc, kattis.cc, cms.cc in this folder) and
// goes into an archive of its own; the rest of the library is shared and
// calls it through these functions, handing it the streams it works on.
#ifndef CHECKLIB_PROTOCOL_H_
#define CHECKLIB_PROTOCOL_H_

#include <optional>
#include <string_view>

#include "checklib/checklib.h"
#include "checklib/verdict/finish_internal.h"  // Verdict
#include "platform/platform.h"                 // CreateRule
#include "textutil/judge_texts.h"              // Utf8Text, which the protocols write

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
