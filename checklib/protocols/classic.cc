// The classic protocol: `checker in out ans [res [-kvaro]]`; the verdict on
// the console line, in the optional result file (plain or XML) and in the
// exit code; a 0x1A byte ends a file's data.
#include "checklib/checklib.h"
#include "checklib/protocols/classic_internal.h"
#include "checklib/protocols/protocol.h"
#include "checklib/reading/input_stream_internal.h"
#include "checklib/verdict/run_settings_internal.h"
#include "checklib/verdict/extra_arguments_internal.h"
#include "platform/platform_internal.h"

namespace checklib {

int exitCodeFor(ResultCode reported, bool resultFileNamed) {
  if (reported == ResultCode::Fail) return 3;
  if (resultFileNamed) return 0;
  return static_cast<int>(reported);
}

void formatResultFile(ResultText& file, const Verdict& verdict, bool xml, TextEncoding encoding) {
  const int number = static_cast<int>(verdict.code);
  if (xml) {
    file.append("<result outcome = \"");
    file.append(outcomeNames[static_cast<std::size_t>(number)]);
    file.append("\">");
    writeEscaped(file, verdict.comment, encoding);
    file.append("</result>");
    file.appendLineEnd();
    return;
  }
  file.append(".Quivrel Result Number = ");
  file.appendNumber(number);
  file.appendLineEnd();
  file.append(".Result name (optional) = ");
  file.append(verdict.title);
  file.appendLineEnd();
  file.append(".Check Comments = ");
  writeOnOneLine(file, verdict.comment);
  file.appendLineEnd();
}

}  // namespace checklib

namespace checklib::protocol {

namespace {

constexpr reading::DataEnd FilesEnd = reading::DataEnd::AtMarker;

constexpr std::string_view UsageText =
    "Program must be run with the following arguments: "
    "<INPUT-FILE> <OUTPUT-FILE> <ANSWER-FILE> [<Result_File> [-kvaro]]";

bool isXmlSwitch(std::string_view argument) {
  return argument.size() == 6 && upperAscii(argument).view() == "-KVARO";
}

// A part of the console line: shown only when no result file is named.
void showColored(platform::ConsoleColor color, const Text255& text) {
  if (runSettings.resultFileNamed) return;
  platform::Platform& system = platform::platform();
  system.setConsoleColor(color);
  system.writeConsole(text.view());
  system.setConsoleColor(platform::ConsoleColor::Normal);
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
[[noreturn]] void report(const Verdict& verdict, const RunStreams& streams, bool resultFileRetry) {
  platform::Platform& system = platform::platform();
  if (verdict.code == ResultCode::Fail) system.soundTone();
  showColored(verdict.color, verdict.title);

  if (runSettings.resultFileNamed && !writeResultFile(verdict) && !resultFileRetry) {
    const Text255 failed("Can not write to Result file");
    report(*verdictFor(ResultCode::Fail, failed), streams, true);
  }

  Text255 consoleComment = verdict.comment;
  showColored(platform::ConsoleColor::Normal, consoleComment.append(std::string_view(" ")));
  system.writeConsoleLineEnd();

  // A Fail ends at once: the jury's side is broken and nothing more is owed.
  if (verdict.code == ResultCode::Fail) platform::exitProcess(3);
  closeStreams(streams);
  system.setConsoleColor(platform::ConsoleColor::Normal);
  platform::exitProcess(exitCodeFor(verdict.code, runSettings.resultFileNamed));
}

}  // namespace

void openStreamsFromCommandLine(const RunStreams& streams) {
  platform::Platform& system = platform::platform();
  const int count = detail::keepOptions(4);
  if (count < 3 || count > 5) finish(ResultCode::Fail, UsageText);
  // The switch is compared whole: a longer argument must not pass as a cut one.
  if (count == 5 && !isXmlSwitch(system.argument(5))) finish(ResultCode::Fail, UsageText);
  runSettings.resultFileNamed = count >= 4;
  runSettings.resultFileName = count >= 4 ? system.argument(4) : std::string_view{};
  runSettings.xmlResult = count == 5;
  runSettings.dataEnd = FilesEnd;
  // A result file that is one of the files read must not destroy it, even
  // when the run ends before that file is opened.
  if (runSettings.resultFileNamed) {
    for (int n = 1; n <= 3; ++n) system.protectFromWriting(system.argument(n));
  }
  openStreamsOnArguments(streams, 1, 2, 3, FilesEnd);
}

void reportVerdict(const Verdict& verdict, std::optional<double> score, const RunStreams& streams) {
  // No judge of this protocol takes a score: a partial one is a wrong answer
  // that says it.
  if (score && verdict.code == ResultCode::Ok && *score < 1) {
    const Text255 scored = text("Score ", *score, ": ") + verdict.comment;
    report(*verdictFor(ResultCode::WrongAnswer, scored), streams, false);
  }
  report(verdict, streams, false);
}

TextEncoding defaultTextEncoding() { return TextEncoding::Cp866; }

// The classic judges parse the fixed text of data left in the output.
bool locatesExtraData() { return false; }

}  // namespace checklib::protocol
