// The manager protocol of CMS's Communication task type:
//   NAME-cms <from_solution_0> <to_solution_0> [<from_solution_1> <to_solution_1> ...] < input
// Each solution process talks through its pair of FIFOs; the test input
// comes on standard input and there is no answer file (answerFile reads as
// empty). The verdict leaves as the cms checker's does (the outcome on
// standard output, the texts on standard error, exit 1 for a Fail; what the
// interactor writes to either itself goes nowhere).
#include "checklib/checklib.h"
#include "checklib/protocols/interactor_protocol.h"
#include "checklib/protocols/protocol.h"
#include "checklib/reading/input_stream_internal.h"
#include "checklib/verdict/run_settings_internal.h"
#include "platform/platform_internal.h"

namespace checklib::interaction {

namespace {

constexpr std::string_view UsageText =
    "Program must be run with the following arguments: "
    "<from_solution_0> <to_solution_0> [<from_solution_1> <to_solution_1>...] < <input>";

}  // namespace

void startProtocol() {
  platform::Platform& system = platform::platform();
  // The outcome and the texts are the protocol's, as a checker's are.
  protocol::keepStandardStreams(platform::StrayWrites::Nowhere);
  runSettings.dataEnd = reading::DataEnd::AtPhysicalEnd;
  // Every text reaches standard error as UTF-8, built here.
  system.setConsoleEncoding(TextEncoding::Utf8);
  const int count = system.argumentCount();
  if (count < 2 || count % 2 != 0) finish(ResultCode::Fail, UsageText);
  StreamInternals::openStandardInput(inputFile, StreamRole::Input, "standard input", runSettings.dataEnd);
  answerFile.open("", StreamRole::Answer);
  for (int n = 1; n < count; n += 2) {
    // Each opening waits for the solution's side. The solution opens the
    // pipe it reads first, as CMS's stubs do: the pipe to it is opened
    // first here, or both would wait.
    platform::FileHandle toSolution = 0;
    platform::FileHandle fromSolution = 0;
    if (system.openFifo(system.argument(n + 1), true, toSolution) != platform::OpenStatus::Ok) {
      finish(ResultCode::Fail, "Can not open the pipe to the solution " + Text255(system.argumentShown(n + 1)));
    }
    if (system.openFifo(system.argument(n), false, fromSolution) != platform::OpenStatus::Ok) {
      finish(ResultCode::Fail, "Can not open the pipe from the solution " + Text255(system.argumentShown(n)));
    }
    addSolution(fromSolution, toSolution);
  }
}

// No checker runs after a CMS manager.
void recordLine(std::string_view line) { static_cast<void>(line); }

// A run is one pass.
std::int64_t passNumber() { return 1; }

void writeNextPass(std::string_view input) {
  static_cast<void>(input);
  finish(ResultCode::Fail, "nextPass: the cms protocol has no passes");
}

}  // namespace checklib::interaction
