// The classic interactor protocol, as ejudge and the judges of the classic
// convention call interactors:
//   NAME <input> <output> [<answer> [<anything>]] < from_solution > to_solution
// <output> is created at start-up and holds the lines recorded for the
// checker that judges after the interactor. The verdict leaves as the
// classic checker's does without a result file: the console line and exit
// codes 0, 1, 2 and 3. A trailing argument (ejudge may add one) is ignored.
#include "checklib/checklib.h"
#include "checklib/protocols/interactor_protocol.h"
#include "checklib/reading/input_stream_internal.h"
#include "checklib/verdict/run_settings_internal.h"
#include "platform/platform_internal.h"

namespace checklib::interaction {

namespace {

constexpr std::string_view UsageText =
    "Program must be run with the following arguments: "
    "<INPUT-FILE> <OUTPUT-FILE> [<ANSWER-FILE>] < <from_solution> > <to_solution>";

// The <output> file, open for the whole run.
constinit platform::FileHandle recordFile = 0;

}  // namespace

void startProtocol() {
  platform::Platform& system = platform::platform();
  const int count = system.argumentCount();
  if (count < 2 || count > 4) finish(ResultCode::Fail, UsageText);
  const bool answerNamed = count >= 3;
  // The record must not destroy a file the run reads.
  system.protectFromWriting(system.argument(1));
  if (answerNamed) system.protectFromWriting(system.argument(3));
  platform::FileHandle fromSolution = 0;
  platform::FileHandle toSolution = 0;
  if (system.openStandardInput(fromSolution) != platform::OpenStatus::Ok) {
    finish(ResultCode::Fail, "The solution's output (standard input) can not be read");
  }
  if (system.openStandardOutputForSending(toSolution) != platform::OpenStatus::Ok) {
    finish(ResultCode::Fail, "The solution's input (standard output) can not be written");
  }
  StreamInternals::openArgument(inputFile, system.argument(1), StreamRole::Input, system.argumentShown(1), runSettings.dataEnd);
  if (answerNamed) {
    StreamInternals::openArgument(answerFile, system.argument(3), StreamRole::Answer, system.argumentShown(3), runSettings.dataEnd);
  } else {
    // No answer reads as an empty one, as an absent answer file does.
    answerFile.open("", StreamRole::Answer);
  }
  // Created before the solution is talked with, so that a checker finds it
  // whatever becomes of the run.
  if (system.createForWriting(system.argument(2), platform::CreateRule::FollowLinks, recordFile) !=
      platform::IoStatus::Ok) {
    finish(ResultCode::Fail, "Can not create the output file " + Text255(system.argumentShown(2)));
  }
  addSolution(fromSolution, toSolution);
}

void recordLine(std::string_view line) {
  if (platform::platform().writeBytes(recordFile, line) != platform::IoStatus::Ok) {
    finish(ResultCode::Fail, "Can not write to the output file " + Text255(platform::platform().argumentShown(2)));
  }
}

// A run is one pass.
std::int64_t passNumber() { return 1; }

void writeNextPass(std::string_view input) {
  static_cast<void>(input);
  finish(ResultCode::Fail, "nextPass: the classic protocol has no passes");
}

}  // namespace checklib::interaction
