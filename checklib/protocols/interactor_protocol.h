// How an interactor's run meets the judge: one file per judge protocol
// (protocols/<protocol>_interactor.cc) defines these; the verdict leaves as
// the protocol's checkers report theirs (protocol::reportVerdict).
#ifndef CHECKLIB_INTERACTOR_PROTOCOL_H_
#define CHECKLIB_INTERACTOR_PROTOCOL_H_

#include <cstdint>
#include <string_view>

#include "checklib/checklib.h"
#include "platform/platform.h"  // FileHandle

namespace checklib::interaction {

// Reads the command line, fills runSettings (its text encoding is set
// already), opens inputFile and answerFile, and opens the solution's pipes,
// handing each solution's pair to addSolution(); a call the protocol does
// not know ends the run as a Fail.
void startProtocol();

// Writes one line, its LF included, for the checker that judges after the
// interactor; protocols without one drop it.
void recordLine(std::string_view line);

// The pass of a multi-pass run, from 1; 1 where the protocol has no passes.
std::int64_t passNumber();

// Writes what the next pass reads as its test input, and what tells that
// pass its number; the verdict of this pass follows. A protocol without
// passes ends the run as a Fail.
void writeNextPass(std::string_view input);

// What interaction/interactor.cc offers the protocols.

// Talks with one more solution: its output is read from `fromSolution`, its
// input written to `toSolution` (opened by the platform for sending).
void addSolution(platform::FileHandle fromSolution, platform::FileHandle toSolution);

}  // namespace checklib::interaction

#endif  // CHECKLIB_INTERACTOR_PROTOCOL_H_
