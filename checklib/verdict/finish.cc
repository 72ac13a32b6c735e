#include "checklib/checklib.h"
#include "checklib/protocols/protocol.h"
#include "checklib/reading/input_stream_internal.h"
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

constinit AcceptCheck acceptCheck = nullptr;

// The streams the protocol reports over.
constexpr protocol::RunStreams runStreams{inputFile, outputFile, answerFile};

// The verdict is decided here, once; the protocol only reports it.
[[noreturn]] void finishRun(ResultCode code, std::optional<double> score, const Text255& comment) {
  const std::optional<Verdict> verdict = verdictFor(code, comment);
  // A value that names no verdict is the checker's fault, whatever the
  // protocol.
  if (!verdict) finishRun(ResultCode::Fail, std::nullopt, "What is the code ??? ");
  if (code == ResultCode::Ok && acceptCheck != nullptr) {
    // Once: a verdict the check itself reaches is not checked again.
    const AcceptCheck check = acceptCheck;
    acceptCheck = nullptr;
    Text255 noted = comment;
    if (!check(noted)) finishRun(ResultCode::ExtraOutput, std::nullopt, "Extra information in Output");
    protocol::reportVerdict(*verdictFor(code, noted), score, runStreams);
  }
  if (code == ResultCode::Ok) {
    outputFile.skipChars(Blanks);
    if (!outputFile.atEnd()) finishRun(ResultCode::ExtraOutput, std::nullopt, "Extra information in Output");
  }
  protocol::reportVerdict(*verdict, score, runStreams);
}

// A checker that skipped start-up has nothing to judge by: no verdict of it
// may stand.
void failIfNotStarted() {
  if (!startUpBegun && StreamInternals::neverOpened(inputFile) && StreamInternals::neverOpened(outputFile) &&
      StreamInternals::neverOpened(answerFile)) {
    finishRun(ResultCode::Fail, std::nullopt, NotStartedComment);
  }
}

}  // namespace

void finish(ResultCode code, const Text255& comment) {
  failIfNotStarted();
  finishRun(code, std::nullopt, comment);
}

void finishWithScore(double score, const Text255& comment) {
  failIfNotStarted();
  // Written so that NaN fails too.
  if (!(score >= 0 && score <= 1)) {
    finish(ResultCode::Fail, text("finishWithScore: score ", score, " is outside [0, 1]"));
  }
  finishRun(score == 0 ? ResultCode::WrongAnswer : ResultCode::Ok, score, comment);
}

void setAcceptCheck(AcceptCheck check) { acceptCheck = check; }

void teamMessage(const Text255& message) { teamMessageText = message; }

void forgetTeamMessage() { teamMessageText = Text255(); }

const Text255* protocol::givenTeamMessage() { return teamMessageText.empty() ? nullptr : &teamMessageText; }

}  // namespace checklib
