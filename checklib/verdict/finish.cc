#include <cmath>
#include <span>

#include "checklib/checklib.h"
#include "checklib/protocols/protocol.h"
#include "checklib/reading/input_stream_internal.h"
#include "checklib/reading/tokens.h"
#include "checklib/verdict/finish_internal.h"

namespace checklib {

constinit bool startUpBegun = false;

namespace {

// A text fixed when the program is built: every byte set, as a constant
// must have.
constexpr Text255 fixedText(std::string_view text) {
  Text255 fixed(Text255::Cleared{});
  fixed.append(text);
  return fixed;
}

}  // namespace

std::optional<Verdict> verdictFor(ResultCode code, const Text255& comment) {
  switch (code) {
    case ResultCode::Ok: return Verdict{code, "ok ", platform::ConsoleColor::LightGreen, comment};
    case ResultCode::WrongAnswer: return Verdict{code, "wrong answer ", platform::ConsoleColor::LightRed, comment};
    case ResultCode::PresentationError: return Verdict{code, "wrong output format ", platform::ConsoleColor::LightRed, comment};
    case ResultCode::Fail: return Verdict{code, "FAIL ", platform::ConsoleColor::LightRed, comment};
    case ResultCode::ExtraOutput: {
      static constexpr Text255 ExtraComment = fixedText("Extra information in output file");
      return Verdict{ResultCode::PresentationError, "wrong output format ", platform::ConsoleColor::LightCyan,
                     ExtraComment};
    }
  }
  return std::nullopt;
}

namespace {

constinit Text255 teamMessageText{Text255::Cleared{}};
// The message for the contestant that goes with the verdict being reported;
// null for none.
constinit const Text255* contestantText = nullptr;

constinit AcceptCheck acceptCheck = nullptr;

// The streams the protocol reports over.
constexpr protocol::RunStreams runStreams{inputFile, outputFile, answerFile};

// Who decided the verdict: the checker's team message goes only with a
// verdict of its own.
enum class DecidedBy : int { Checker = 0, Library = 1 };

[[noreturn]] void report(const Verdict& verdict, std::optional<double> score, const Text255* contestantMessage) {
  contestantText = contestantMessage;
  protocol::reportVerdict(verdict, score, runStreams);
}

const Text255* teamMessageOf(DecidedBy decider) {
  return decider == DecidedBy::Checker && !teamMessageText.empty() ? &teamMessageText : nullptr;
}

// The stream with data left after an accept, or null: the interactor's check
// where one is installed, else the contestant's output holding more than
// blanks. The stream is left at the first byte of that data.
const InputStream* dataLeftAfterAccept(Text255& comment) {
  if (acceptCheck != nullptr) {
    // Once: a verdict the check itself reaches is not checked again.
    const AcceptCheck check = acceptCheck;
    acceptCheck = nullptr;
    return check(comment);
  }
  outputFile.skipChars(Blanks);
  return outputFile.atEnd() ? nullptr : &outputFile;
}

// The verdict is decided here, once; the protocol only reports it.
[[noreturn]] void finishRun(ResultCode code, std::optional<double> score, const Text255& comment, DecidedBy decider) {
  const std::optional<Verdict> verdict = verdictFor(code, comment);
  // A value that names no verdict is the checker's fault, whatever the
  // protocol.
  if (!verdict) finishRun(ResultCode::Fail, std::nullopt, "What is the code ??? ", DecidedBy::Library);
  if (code == ResultCode::Ok) {
    Text255 noted = comment;
    if (const InputStream* left = dataLeftAfterAccept(noted)) finishWithDataLeft(*left);
    report(*verdictFor(code, noted), score, teamMessageOf(decider));
  }
  report(*verdict, score, teamMessageOf(decider));
}

// A checker that skipped start-up has nothing to judge by: no verdict of it
// may stand.
void failIfNotStarted() {
  if (!startUpBegun && StreamInternals::neverOpened(inputFile) && StreamInternals::neverOpened(outputFile) &&
      StreamInternals::neverOpened(answerFile)) {
    finishRun(ResultCode::Fail, std::nullopt, NotStartedComment, DecidedBy::Library);
  }
}

}  // namespace

// An accept turned down for data left in `stream`: the protocol's fixed text,
// or where the data is, for the judges and for the contestant alike (it
// speaks of the contestant's output only).
void finishWithDataLeft(const InputStream& stream) {
  if (!protocol::locatesExtraData()) {
    finishRun(ResultCode::ExtraOutput, std::nullopt, "Extra information in Output", DecidedBy::Library);
  }
  const Text255 located = extraDataComment(stream);
  const Verdict extra = *verdictFor(ResultCode::ExtraOutput, located);
  report(Verdict{extra.code, extra.title, extra.color, located}, std::nullopt, &located);
}

Text255 extraDataComment(const InputStream& stream) {
  const std::span<const std::uint8_t> bytes = stream.window();
  std::size_t length = 0;
  while (length < bytes.size() && length < Text255::MaxLength && !Blanks.contains(bytes[length])) ++length;
  const std::uint8_t lookAhead = stream.currentChar();
  const std::string_view word = length != 0 ? std::string_view(reinterpret_cast<const char*>(bytes.data()), length)
                                            : std::string_view(reinterpret_cast<const char*>(&lookAhead), 1);
  return tokens::withWord(text("Extra data in the output: line ", stream.line(), ", \""), word, "\"");
}

void finish(ResultCode code, const Text255& comment) {
  failIfNotStarted();
  finishRun(code, std::nullopt, comment, DecidedBy::Checker);
}

void finishByLibrary(ResultCode code, const Text255& comment) {
  failIfNotStarted();
  finishRun(code, std::nullopt, comment, DecidedBy::Library);
}

void finishWithScore(double score, const Text255& comment) {
  failIfNotStarted();
  if (std::isnan(score)) finishByLibrary(ResultCode::Fail, "finishWithScore: score is not a number");
  if (!(score >= 0 && score <= 1)) {
    finishByLibrary(ResultCode::Fail, text("finishWithScore: score ", score, " is outside [0, 1]"));
  }
  finishRun(score == 0 ? ResultCode::WrongAnswer : ResultCode::Ok, score, comment, DecidedBy::Checker);
}

void setAcceptCheck(AcceptCheck check) { acceptCheck = check; }

void teamMessage(const Text255& message) { teamMessageText = message; }

void forgetTeamMessage() { teamMessageText = Text255(); }

const Text255* protocol::contestantMessage() { return contestantText; }

}  // namespace checklib
