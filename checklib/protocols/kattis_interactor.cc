// The ICPC problem package format's interactive validator protocol, as
// problemtools, DOMjudge and Kattis speak it:
//   NAME-kattis <input> <answer> <feedback_dir> [arguments...] < from_solution > to_solution
// The verdict leaves as the kattis checker's does (42, 43, 1 and the
// feedback files).
#include "checklib/checklib.h"
#include "checklib/protocols/interactor_protocol.h"
#include "checklib/protocols/kattis_internal.h"
#include "checklib/reading/input_stream_internal.h"
#include "platform/platform_internal.h"

namespace checklib::interaction {

namespace {

constexpr std::string_view UsageText =
    "Program must be run with the following arguments: "
    "<input> <answer> <feedback_dir> [<argument>...] < <from_solution> > <to_solution>";

}  // namespace

void startProtocol() {
  platform::Platform& system = platform::platform();
  protocol::takeCommandLine(UsageText);
  // The standard streams first: were one closed, a file opened before them
  // would take its descriptor.
  platform::FileHandle fromSolution = 0;
  platform::FileHandle toSolution = 0;
  if (system.openStandardInput(fromSolution) != platform::OpenStatus::Ok) {
    finish(ResultCode::Fail, "The solution's output (standard input) can not be read");
  }
  if (system.openStandardOutputForSending(toSolution) != platform::OpenStatus::Ok) {
    finish(ResultCode::Fail, "The solution's input (standard output) can not be written");
  }
  StreamInternals::openArgument(inputFile, system.argument(1), StreamRole::Input, system.argumentShown(1));
  StreamInternals::openArgument(answerFile, system.argument(2), StreamRole::Answer, system.argumentShown(2));
  addSolution(fromSolution, toSolution);
}

// No checker runs after a kattis interactor.
void recordLine(std::string_view line) { static_cast<void>(line); }

}  // namespace checklib::interaction
