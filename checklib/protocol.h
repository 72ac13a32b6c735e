// What differs between the judges a checker can be built for: how the
// command line is read and how a verdict leaves the process. Each protocol
// is a file of its own (protocol_classic.cc, protocol_kattis.cc,
// protocol_cms.cc) and goes into an archive of its own; the rest of the
// library is shared and calls it through these functions.
#ifndef CHECKLIB_PROTOCOL_H_
#define CHECKLIB_PROTOCOL_H_

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#include "checklib/checklib.h"
#include "platform/platform.h"  // CreateRule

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

// Bytes for a judge that reads UTF-8: built in memory, written at once.
class Utf8Text {
 public:
  static constexpr std::size_t Capacity = 4096;
  void append(std::string_view bytes);
  // `text`, taken in `encoding`, as the POSIX console shows it: valid UTF-8
  // on one line, every control byte shown as its code page 866 glyph.
  void appendShown(std::string_view text, TextEncoding encoding);
  // The score in the shortest form that reads back exactly, with ".0" after
  // a whole number ("1.0", "0.5", "1e-09").
  void appendScore(double score);
  std::string_view view() const { return {bytes_.data(), size_}; }
  // Replaces each character of U+007F to U+00BF with U+FFFD; the text is
  // valid UTF-8 without C0 controls, as appendShown() leaves it.
  void replaceCharacters0x7FTo0xBF();

 private:
  std::size_t size_ = 0;
  std::array<char, Capacity> bytes_{};
};

}  // namespace checklib::protocol

#endif  // CHECKLIB_PROTOCOL_H_
