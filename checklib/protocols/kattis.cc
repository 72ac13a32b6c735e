// The ICPC problem package format's output validator protocol, as
// problemtools, DOMjudge and Kattis speak it:
//   NAME-kattis <input> <answer> <feedback_dir> [arguments...] < team_output
// Exit 42 is accepted, 43 a wrong answer, anything else a judge error (1
// here). The judges' message goes to judgemessage.txt in the feedback
// directory, a team message to teammessage.txt and a partial score to
// score.txt; nothing else is written there, nothing anywhere else, and a
// run that fails takes back the team message and the score it wrote. Files
// are read to their physical end: 0x1A is data.
#include <array>
#include <cstring>

#include "checklib/checklib.h"
#include "checklib/protocols/protocol.h"
#include "checklib/reading/input_stream_internal.h"
#include "checklib/verdict/extra_arguments_internal.h"
#include "checklib/verdict/run_settings_internal.h"
#include "checklib/protocols/kattis_internal.h"
#include "platform/platform_internal.h"

namespace checklib::protocol {

namespace {

constexpr int AcceptedExit = 42;
constexpr int RejectedExit = 43;
constexpr int JudgeErrorExit = 1;

constexpr reading::DataEnd FilesEnd = reading::DataEnd::AtPhysicalEnd;

constexpr std::string_view UsageText =
    "Program must be run with the following arguments: "
    "<input> <answer> <feedback_dir> [<argument>...] < <team_output>";

// Set once the command line is known good; until then a verdict has nowhere
// but the console to go.
constinit std::string_view feedbackDirectory;
constinit std::string_view feedbackDirectoryShown;

// A feedback file's path: the directory, a "/" unless it ends in one, the
// name. False if it does not fit.
bool feedbackPath(std::string_view name, std::array<char, 8192>& path, std::string_view& joined) {
  // A backslash separates folders on Windows only; elsewhere it is part of a name.
  const bool separated = !feedbackDirectory.empty() && platform::isPathSeparator(feedbackDirectory.back());
  const std::size_t size = feedbackDirectory.size() + (separated ? 0 : 1) + name.size();
  if (size > path.size()) return false;
  std::memcpy(path.data(), feedbackDirectory.data(), feedbackDirectory.size());
  std::size_t at = feedbackDirectory.size();
  if (!separated) path[at++] = '/';
  std::memcpy(path.data() + at, name.data(), name.size());
  joined = {path.data(), size};
  return true;
}

// Writes one feedback file; false if its path does not fit or any of the
// writing failed. The judge names the directory, not what stands in it: a
// link there could lead anywhere, and only a regular file of the directory
// itself is written.
bool writeOneFeedbackFile(std::string_view name, std::string_view bytes) {
  std::array<char, 8192> path;
  std::string_view joined;
  return feedbackPath(name, path, joined) &&
         writeWholeFile(joined, platform::CreateRule::RegularEntryOnly, bytes);
}

// In the later passes of a multi-pass run the judge message and the team
// message are added to what the earlier passes wrote.
constinit bool appending = false;

bool writeAppended(std::string_view name, std::string_view bytes) {
  if (!appending) return writeOneFeedbackFile(name, bytes);
  std::array<char, 8192> path;
  std::string_view joined;
  if (!feedbackPath(name, path, joined)) return false;
  platform::Platform& system = platform::platform();
  platform::FileHandle file = 0;
  // A file no earlier pass wrote is written as in a first pass.
  if (system.openForAppending(joined, file) != platform::IoStatus::Ok) {
    return writeWholeFile(joined, platform::CreateRule::RegularEntryOnly, bytes);
  }
  const bool written = system.writeBytes(file, bytes) == platform::IoStatus::Ok;
  return system.closeWritten(file) == platform::IoStatus::Ok && written;
}

// The console line, as the classic protocol shows it without a result file.
void showConsoleLine(const Verdict& verdict) {
  platform::Platform& system = platform::platform();
  if (verdict.code == ResultCode::Fail) system.soundTone();
  system.setConsoleColor(verdict.color);
  system.writeConsole(verdict.title);
  system.setConsoleColor(platform::ConsoleColor::Normal);
  Text255 comment = verdict.comment;
  system.writeConsole(comment.append(std::string_view(" ")).view());
  system.writeConsoleLineEnd();
}

bool writeJudgeMessage(const Verdict& verdict) {
  Utf8Text message;
  message.appendShown(verdict.title, runSettings.textEncoding);
  message.appendShown(verdict.comment.view(), runSettings.textEncoding);
  message.append("\n");
  return writeAppended("judgemessage.txt", message.view());
}

// Removes the team message and the score that this run wrote for a verdict
// it then could not report: neither may stand beside a Fail. A file of that
// name that this run did not write is kept.
void removeVerdictFiles() {
  for (const std::string_view name : {"teammessage.txt", "score.txt"}) {
    std::array<char, 8192> path;
    std::string_view joined;
    if (feedbackPath(name, path, joined)) static_cast<void>(platform::platform().removeCreated(joined));
  }
}

// A Fail of the protocol itself, reported wherever it still can be: the
// judge message replaces one already written, which would tell another story,
// and the other files written go.
[[noreturn]] void failInProtocol(const Text255& comment, bool judgeMessageToo) {
  const Verdict fail = *verdictFor(ResultCode::Fail, comment);
  if (judgeMessageToo) {
    removeVerdictFiles();
    writeJudgeMessage(fail);
  }
  showConsoleLine(fail);
  platform::exitProcess(JudgeErrorExit);
}

bool writeFeedback(const Verdict& verdict, std::optional<double> score) {
  if (!writeJudgeMessage(verdict)) return false;
  if (verdict.code == ResultCode::Fail) return true;
  if (const Text255* team = contestantMessage()) {
    Utf8Text teamText;
    teamText.appendShown(team->view(), runSettings.textEncoding);
    teamText.append("\n");
    if (!writeAppended("teammessage.txt", teamText.view())) return false;
  }
  // A judge takes score.txt beside a wrong answer as its own error.
  if (score && verdict.code == ResultCode::Ok) {
    Utf8Text scoreText;
    scoreText.appendScore(*score);
    scoreText.append("\n");
    if (!writeOneFeedbackFile("score.txt", scoreText.view())) return false;
  }
  return true;
}

}  // namespace

bool writeFeedbackFile(std::string_view name, std::string_view bytes) { return writeOneFeedbackFile(name, bytes); }

bool feedbackFilePath(std::string_view name, std::array<char, 8192>& path, std::string_view& joined) {
  return feedbackPath(name, path, joined);
}

void appendToFeedback() { appending = true; }

void takeCommandLine(std::string_view usage) {
  platform::Platform& system = platform::platform();
  // Not known good yet, even where an earlier run in this process (a test's)
  // set it.
  feedbackDirectory = {};
  feedbackDirectoryShown = {};
  runSettings.dataEnd = FilesEnd;
  const int count = system.argumentCount();
  // An empty directory name would put the feedback files in the working
  // directory.
  if (count < 3 || system.argument(3).empty()) finish(ResultCode::Fail, usage);
  detail::keepExtraArguments(4);
  // No feedback file may destroy a file the run reads.
  system.protectFromWriting(system.argument(1));
  system.protectFromWriting(system.argument(2));
  feedbackDirectory = system.argument(3);
  feedbackDirectoryShown = system.argumentShown(3);
}

void openStreamsFromCommandLine(const RunStreams& streams) {
  platform::Platform& system = platform::platform();
  takeCommandLine(UsageText);
  // The standard input is opened first: were it closed, a file opened
  // before it would take its descriptor.
  StreamInternals::openStandardInput(streams.output, StreamRole::Output, "standard input", FilesEnd);
  StreamInternals::openArgument(streams.input, system.argument(1), StreamRole::Input, system.argumentShown(1),
                                FilesEnd);
  StreamInternals::openArgument(streams.answer, system.argument(2), StreamRole::Answer,
                                system.argumentShown(2), FilesEnd);
}

void reportVerdict(const Verdict& verdict, std::optional<double> score, const RunStreams& streams) {
  if (feedbackDirectory.empty()) failInProtocol(verdict.comment, false);
  const bool written = writeFeedback(verdict, score);
  // A Fail is on the console whatever became of its file.
  if (!written && verdict.code != ResultCode::Fail) {
    failInProtocol("Can not write to the feedback directory " + Text255(feedbackDirectoryShown), true);
  }
  showConsoleLine(verdict);
  if (verdict.code == ResultCode::Fail) platform::exitProcess(JudgeErrorExit);
  closeStreams(streams);
  platform::exitProcess(verdict.code == ResultCode::Ok ? AcceptedExit : RejectedExit);
}

TextEncoding defaultTextEncoding() { return TextEncoding::Utf8; }

bool locatesExtraData() { return true; }

}  // namespace checklib::protocol
