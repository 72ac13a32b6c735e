// The classic protocol: `checker in out ans [res [-kvaro]]`; the verdict on
// the console line, in the optional result file (plain or XML) and in the
// exit code; a 0x1A byte ends a file's data.
#include "checklib/checklib.h"
#include "checklib/verdict/finish_internal.h"
#include "checklib/reading/input_stream_internal.h"
#include "checklib/protocols/protocol.h"
#include "platform/platform_internal.h"

namespace checklib::protocol {

namespace {

constexpr std::string_view UsageText =
    "Program must be run with the following arguments: "
    "<INPUT-FILE> <OUTPUT-FILE> <ANSWER-FILE> [<Result_File> [-kvaro]]";

bool isXmlSwitch(std::string_view argument) {
  return argument.size() == 6 && upperAscii(argument).view() == "-KVARO";
}

bool writeResultFile(const Verdict& verdict) {
  ResultText text;
  formatResultFile(text, verdict, runSettings.xmlResult, runSettings.textEncoding);
  // The judge names the result file; a link there is its own choice, as a
  // pipe it reads is (/dev/stdout).
  return writeWholeFile(runSettings.resultFileName, platform::CreateRule::FollowLinks, text.view());
}

// `resultFileRetry` is set in the call made for a result file that could not
// be written; that call does not try the file a third time.
[[noreturn]] void report(ResultCode code, const Text255& comment, bool resultFileRetry) {
  platform::Platform& system = platform::platform();
  const Verdict verdict = *verdictFor(code, comment);
  if (code == ResultCode::Fail) system.soundTone();
  showColored(verdict.color, verdict.title);

  if (runSettings.resultFileNamed && !writeResultFile(verdict) && !resultFileRetry) {
    report(ResultCode::Fail, "Can not write to Result file", true);
  }

  Text255 consoleComment = verdict.comment;
  showColored(platform::ConsoleColor::Normal, consoleComment.append(std::string_view(" ")));
  system.writeConsoleLineEnd();

  // A Fail ends at once: the jury's side is broken and nothing more is owed.
  if (verdict.code == ResultCode::Fail) platform::exitProcess(3);
  closeStreams();
  system.setConsoleColor(platform::ConsoleColor::Normal);
  platform::exitProcess(exitCodeFor(verdict.code, runSettings.resultFileNamed));
}

}  // namespace

void startRun() {
  platform::Platform& system = platform::platform();
  const int count = system.argumentCount();
  if (count < 3 || count > 5) finish(ResultCode::Fail, UsageText);
  // The switch is compared whole: a longer argument must not pass as a cut one.
  if (count == 5 && !isXmlSwitch(system.argument(5))) finish(ResultCode::Fail, UsageText);
  runSettings.resultFileNamed = count >= 4;
  runSettings.resultFileName = count >= 4 ? system.argument(4) : std::string_view{};
  runSettings.xmlResult = count == 5;
  // A result file that is one of the files read must not destroy it, even
  // when the run ends before that file is opened.
  if (runSettings.resultFileNamed) {
    for (int n = 1; n <= 3; ++n) system.protectFromWriting(system.argument(n));
  }
  StreamInternals::openArgument(inputFile, system.argument(1), StreamRole::Input, system.argumentShown(1));
  StreamInternals::openArgument(outputFile, system.argument(2), StreamRole::Output, system.argumentShown(2));
  StreamInternals::openArgument(answerFile, system.argument(3), StreamRole::Answer, system.argumentShown(3));
}

void reportVerdict(ResultCode code, std::optional<double> score, const Text255& comment) {
  // No judge of this protocol takes a score: a partial one is a wrong answer
  // that says it.
  if (score && code == ResultCode::Ok && *score < 1) report(ResultCode::WrongAnswer, text("Score ", *score, ": ") + comment, false);
  report(code, comment, false);
}

}  // namespace checklib::protocol
