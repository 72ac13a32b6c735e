// The protocol of CMS checkers (the Batch and OutputOnly task types'
// "comparator" managers):
//   NAME-cms <input> <correct_output> <user_output> [<task type>]
// The jury answer comes second, the contestant's output third. The outcome,
// a number from 0.0 to 1.0, is the one line of standard output; the first
// line of standard error is the text contestants see, the judges' comment
// follows on an "ADMIN_MESSAGE:" line. A Fail exits with 1, which CMS takes
// as a failed evaluation to be retried. Files are read to their physical
// end: 0x1A is data. Both standard streams are the protocol's: what the
// checker writes to them itself goes nowhere.
#include "checklib/checklib.h"
#include "checklib/protocols/protocol.h"
#include "checklib/reading/input_stream_internal.h"
#include "checklib/verdict/run_settings_internal.h"
#include "checklib/verdict/extra_arguments_internal.h"
#include "platform/platform_internal.h"

namespace checklib::protocol {

namespace {

constexpr int FailExit = 1;

constexpr reading::DataEnd FilesEnd = reading::DataEnd::AtPhysicalEnd;

constexpr std::string_view UsageText =
    "Program must be run with the following arguments: "
    "<input> <correct_output> <user_output> [<task_type>]";

// CMS's own texts, which it shows translated.
std::string_view stockMessage(ResultCode code, std::optional<double> score) {
  if (code != ResultCode::Ok) return "translate:wrong";
  return score && *score < 1 ? "translate:partial" : "translate:success";
}

// CMS refuses a message holding a control character other than the tab, or
// any of U+007F to U+00BF: shown as the console shows them, the controls are
// glyphs, and the rest become U+FFFD. Rendered here once: the console writes
// the line as it is.
void appendMessage(Utf8Text& line, std::string_view text) {
  Utf8Text shown;
  shown.appendShown(text, runSettings.textEncoding);
  shown.replaceCharacters0x7FTo0xBF();
  line.append(shown.view());
}

// The judges' text: the verdict's title and comment.
void appendVerdict(Utf8Text& line, const Verdict& verdict) {
  appendMessage(line, verdict.title);
  appendMessage(line, verdict.comment.view());
}

[[noreturn]] void reportFail(const Verdict& verdict) {
  platform::Platform& system = platform::platform();
  Utf8Text line;
  appendVerdict(line, verdict);
  system.writeConsoleShown(line.view());
  system.writeConsoleLineEnd();
  platform::exitProcess(FailExit);
}

}  // namespace

void openStreamsFromCommandLine(const RunStreams& streams) {
  platform::Platform& system = platform::platform();
  // CMS takes the first line of each as the outcome and the contestant's
  // text: a checker's own printf or fprintf(stderr) must never become them.
  keepStandardStreams(platform::StrayWrites::Nowhere);
  runSettings.dataEnd = FilesEnd;
  // Every text reaches standard error as UTF-8, built here.
  system.setConsoleEncoding(TextEncoding::Utf8);
  const int count = detail::keepOptions(4);
  if (count < 3 || count > 4) finish(ResultCode::Fail, UsageText);
  // CMS names the contestant's output last.
  openStreamsOnArguments(streams, 1, 3, 2, FilesEnd);
}

void reportVerdict(const Verdict& verdict, std::optional<double> score, const RunStreams& streams) {
  platform::Platform& system = platform::platform();
  if (verdict.code == ResultCode::Fail) reportFail(verdict);
  Utf8Text outcome;
  if (score && verdict.code == ResultCode::Ok) {
    outcome.appendScore(*score);
  } else {
    outcome.append(verdict.code == ResultCode::Ok ? "1.0" : "0.0");
  }
  outcome.append("\n");
  if (system.writeStandardOutput(outcome.view()) != platform::IoStatus::Ok) {
    const Text255 failed("Can not write to standard output");
    reportFail(*verdictFor(ResultCode::Fail, failed));
  }
  Utf8Text contestantLine;
  if (const Text255* team = contestantMessage()) {
    // A checker may quote the contestant, whose "translate:success" must not
    // become CMS's text for a correct output.
    appendMessage(contestantLine, team->view());
    contestantLine.disarmTranslatePrefix();
  } else {
    contestantLine.append(stockMessage(verdict.code, score));
  }
  system.writeConsoleShown(contestantLine.view());
  system.writeConsoleLineEnd();
  Utf8Text adminLine;
  adminLine.append("ADMIN_MESSAGE: ");
  appendVerdict(adminLine, verdict);
  system.writeConsoleShown(adminLine.view());
  system.writeConsoleLineEnd();
  closeStreams(streams);
  platform::exitProcess(0);
}

TextEncoding defaultTextEncoding() { return TextEncoding::Utf8; }

bool locatesExtraData() { return true; }

}  // namespace checklib::protocol
