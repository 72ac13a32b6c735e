// The cms protocol's part of the whole-run fuzz target: the command line
// `in correct_output user_output [task_type]`, and the outcome on standard
// output, the two lines on standard error and the exit code that the
// protocol gives.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/whole_run.h"

namespace whole_run {

using fuzz::violated;

namespace {

constexpr int Evaluated = 0;
constexpr int FailedEvaluation = 1;

constexpr std::array<int, 16> ArgumentCounts = {3, 3, 4, 4, 3, 4, 3, 4, 3, 4, 4, 0, 1, 2, 5, 6};
// "" stands for the free text of the input.
constexpr std::array<std::string_view, 4> InputNames = {"in.txt", "none.txt", "out.txt", ""};
constexpr std::array<std::string_view, 4> AnswerNames = {"ans.txt", "none.txt", "in.txt", ""};
constexpr std::array<std::string_view, 4> OutputNames = {"out.txt", "none.txt", "ans.txt", ""};
constexpr std::array<std::string_view, 4> TaskTypes = {"Batch", "OutputOnly", "", "Batch"};

std::string pick(std::string_view name, const std::string& freeText) {
  return name.empty() ? freeText : std::string(name);
}

std::vector<std::string> arguments(const Scenario& s) {
  const std::string all[5] = {
      pick(InputNames[s.names & 3], s.freeText), pick(AnswerNames[(s.names >> 2) & 3], s.freeText),
      pick(OutputNames[(s.names >> 4) & 3], s.freeText), pick(TaskTypes[(s.names >> 6) & 3], s.freeText),
      pick(TaskTypes[s.lastName & 3], s.freeText)};
  std::vector<std::string> list;
  const int count = ArgumentCounts[s.argumentCount];
  list.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) list.push_back(i < 5 ? all[i] : "extra");
  return list;
}

}  // namespace

void setCommandLine(fake::FakePlatform& files, const Scenario& s) { files.setArguments(arguments(s)); }

// The outcome is all the protocol writes that can fail.
void injectWriteFault(fake::FakePlatform& files, const Scenario&) { files.failStandardOutput(); }

bool markerEndsData() { return false; }

void checkRun(const Run& run) {
  const Scenario& s = run.scenario;
  const int code = run.exitCode;
  if (code != Evaluated && code != FailedEvaluation) violated("exit code not 0 or 1", std::to_string(code));
  if (code != FailedEvaluation && !run.files.openForReading().empty()) {
    violated("files left open", run.files.openForReading());
  }
  // CMS keeps standard error in its records: no tone, no colour.
  if (run.system.tones() != 0) violated("a tone", run.files.console());
  if (run.system.rendered().find('\x1b') != std::string::npos) violated("a colour", run.system.rendered());
  if (!writtenFiles(run.files).empty()) violated("a file written", writtenFiles(run.files).front());
  // It writes none of the files it could read.
  checkUnchanged(run, {FileNames[0], FileNames[1], FileNames[2]});

  const std::string& outcome = run.files.standardOutput();
  if (code == FailedEvaluation) {
    const std::string shown = checkConsole(run.system.rendered(), false, 1);
    if (!shown.starts_with("FAIL ")) violated("a failed evaluation without FAIL", shown);
    // Written only when the outcome could not be: then nothing stands.
    if (!outcome.empty() && s.fault < Fault::CreateOnce) violated("an outcome beside a Fail", outcome);
    return;
  }
  if (outcome != "1.0\n" && outcome != "0.0\n") violated("outcome not 1.0 or 0.0", outcome);
  const std::string shown = checkConsole(run.system.rendered(), false, 2);
  const std::size_t end = shown.find('\n');
  const std::string contestant = shown.substr(0, end);
  const std::string admin = shown.substr(end + 1);
  if (!admin.starts_with("ADMIN_MESSAGE: ")) violated("no admin line", shown);
  const bool accepted = admin.starts_with("ADMIN_MESSAGE: ok ");
  if (accepted != (outcome == "1.0\n")) violated("the outcome and the admin line disagree", shown);
  const bool given = run.teamMessageGiven && !decidedByTheLibrary(admin.substr(15));
  if (!given && contestant != (accepted ? "translate:success" : "translate:wrong")) {
    violated("the contestant's line is not CMS's own text", shown);
  }
  // CMS strips the line before it looks for its own token; a team message,
  // whatever it quotes, must never be taken for one.
  const std::size_t first = contestant.find_first_not_of(" \t\n\r\v\f");
  if (given && first != std::string::npos && contestant.compare(first, 10, "translate:") == 0) {
    violated("a team message CMS would take for its own text", shown);
  }
}

}  // namespace whole_run
