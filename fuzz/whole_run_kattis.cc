// The kattis protocol's part of the whole-run fuzz target: the command line
// `in ans feedback_dir [arguments...] < out`, and the exit code, console line
// and feedback files that the protocol gives.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/whole_run.h"

namespace whole_run {

using fuzz::violated;

namespace {

constexpr int Accepted = 42;
constexpr int Rejected = 43;
constexpr int JudgeError = 1;

constexpr std::array<int, 16> ArgumentCounts = {3, 3, 3, 4, 5, 3, 4, 5, 3, 3, 4, 0, 1, 2, 6, 7};
// "" stands for the free text of the input.
constexpr std::array<std::string_view, 4> InputNames = {"in.txt", "none.txt", "out.txt", ""};
constexpr std::array<std::string_view, 4> AnswerNames = {"ans.txt", "none.txt", "in.txt", ""};
// The second stands for the empty name.
constexpr std::array<std::string_view, 4> FeedbackNames = {"fb", "<empty>", "fb/", ""};
constexpr std::array<std::string_view, 4> ExtraNames = {"float_tolerance", "1e-6", "", "case_sensitive"};

std::string pick(std::string_view name, const std::string& freeText) {
  if (name == "<empty>") return "";
  return name.empty() ? freeText : std::string(name);
}

std::vector<std::string> arguments(const Scenario& s) {
  const std::string all[5] = {
      pick(InputNames[s.names & 3], s.freeText), pick(AnswerNames[(s.names >> 2) & 3], s.freeText),
      pick(FeedbackNames[(s.names >> 4) & 3], s.freeText), pick(ExtraNames[(s.names >> 6) & 3], s.freeText),
      pick(ExtraNames[s.lastName & 3], s.freeText)};
  std::vector<std::string> list;
  const int count = ArgumentCounts[s.argumentCount];
  list.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) list.push_back(i < 5 ? all[i] : "extra");
  return list;
}

// The path of a feedback file, as the protocol joins it on POSIX.
std::string feedbackFile(const std::string& directory, std::string_view name) {
  return directory + (!directory.empty() && directory.back() == '/' ? "" : "/") + std::string(name);
}

// The feedback file a write fault hits: the judge message or the team message.
std::string faultedFile(const Scenario& s) {
  const std::vector<std::string> args = arguments(s);
  const std::string directory = args.size() >= 3 ? args[2] : "fb";
  return feedbackFile(directory, s.faultOffset % 2 == 0 ? "judgemessage.txt" : "teammessage.txt");
}

}  // namespace

void setCommandLine(fake::FakePlatform& files, const Scenario& s) {
  files.setArguments(arguments(s));
  // The team's output comes on the standard input.
  files.linkFile(std::string(fake::FakePlatform::StandardInputName), "out.txt");
}

void injectWriteFault(fake::FakePlatform& files, const Scenario& s) {
  const std::string file = faultedFile(s);
  switch (s.fault) {
    case Fault::CreateOnce: files.failCreate(file, 1); break;
    case Fault::CreateAlways: files.failCreate(file); break;
    case Fault::WriteOnce: files.failWrite(file, 1); break;
    case Fault::WriteAlways: files.failWrite(file); break;
    case Fault::CloseOnce: files.failClose(file, 1); break;
    case Fault::CloseAlways: files.failClose(file); break;
    default: break;
  }
}

bool markerEndsData() { return false; }

void checkRun(const Run& run) {
  const Scenario& s = run.scenario;
  const int code = run.exitCode;
  if (code != Accepted && code != Rejected && code != JudgeError) {
    violated("exit code not 42, 43 or 1", std::to_string(code));
  }
  if (code != JudgeError && !run.files.openForReading().empty()) {
    violated("files left open", run.files.openForReading());
  }
  if ((code == JudgeError) != (run.system.tones() > 0) || run.system.tones() > 1) {
    violated("tones and the judge error disagree", run.files.console());
  }
  if (!run.files.standardOutput().empty()) violated("standard output written", run.files.standardOutput());
  // It writes none of the files it could read.
  checkUnchanged(run, {FileNames[0], FileNames[1], FileNames[2]});

  std::string shown = checkConsole(run.system.rendered(), s.terminal, 1);
  const std::string_view title = code == Accepted ? "ok " : code == JudgeError ? "FAIL " : "";
  if (!shown.starts_with(title)) violated("console title and exit code disagree", shown);
  if (code == Rejected && !shown.starts_with("wrong answer ") && !shown.starts_with("wrong output format ")) {
    violated("a rejection without its title", shown);
  }

  // Nothing but the two feedback files is written, each at most once; the
  // judge message says what the console says, without the space before the
  // line end.
  const std::vector<std::string> args = arguments(s);
  const bool called = args.size() >= 3 && !args[2].empty();
  const std::string judge = called ? feedbackFile(args[2], "judgemessage.txt") : "";
  const std::string team = called ? feedbackFile(args[2], "teammessage.txt") : "";
  const bool faulted = s.fault >= Fault::CreateOnce;
  for (const std::string& name : writtenFiles(run.files)) {
    if (name != judge && name != team) violated("a file that is no feedback written", name);
  }
  if (!called) {
    if (code != JudgeError) violated("a bad call that is not a judge error");
    return;
  }
  if (run.files.createCount(judge) > 2 || (run.files.createCount(judge) == 2 && code != JudgeError)) {
    violated("judge message written again", judge);
  }
  if (run.files.exists(judge)) {
    const std::string message = run.files.contents(judge);
    if (message.empty() && faulted) return;
    if (message.empty() || message.back() != '\n') violated("judge message without its line end", message);
    // The console's comment has a space added, unless it is as long as a
    // text can be.
    const std::string line = message.substr(0, message.size() - 1);
    if (shown != line + " \n" && shown != line + "\n") {
      violated("judge message and console disagree", message + "----\n" + shown);
    }
  } else if (!faulted) {
    violated("no judge message", judge);
  }
  const bool teams = run.teamMessageGiven && !decidedByTheLibrary(shown);
  if (run.files.exists(team)) {
    if (!faulted && (!teams || code == JudgeError)) violated("a team message beside no verdict of the team's", team);
  } else if (teams && code != JudgeError && !faulted) {
    violated("the team message lost", team);
  }
}

}  // namespace whole_run
