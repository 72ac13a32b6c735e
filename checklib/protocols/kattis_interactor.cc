// The ICPC problem package format's interactive validator protocol, as
// problemtools, DOMjudge and Kattis speak it:
//   NAME-kattis <input> <answer> <feedback_dir> [arguments...] < from_solution > to_solution
// The verdict leaves as the kattis checker's does (42, 43, 1 and the
// feedback files). What the interactor writes to its standard output
// itself goes to its standard error, never to the solution.
#include <array>
#include <cstdint>

#include "checklib/checklib.h"
#include "checklib/protocols/interactor_protocol.h"
#include "checklib/protocols/protocol.h"
#include "checklib/protocols/kattis_internal.h"
#include "checklib/reading/input_stream_internal.h"
#include "checklib/verdict/run_settings_internal.h"
#include "platform/platform_internal.h"

namespace checklib::interaction {

namespace {

constexpr std::string_view UsageText =
    "Program must be run with the following arguments: "
    "<input> <answer> <feedback_dir> [<argument>...] < <from_solution> > <to_solution>";

// The feedback directory lasts from pass to pass of a run: each pass but
// the last leaves an empty file named for the next pass's number there
// (checklib_pass_2, ...), which judges show no more than any empty file.
constexpr std::string_view PassFilePrefix = "checklib_pass_";
// More passes than any judge allows (problemtools' default is 2).
constexpr std::int64_t MaxPasses = 1000;

constinit std::int64_t pass = 1;

// The path of the file that marks pass `number`; false if it does not fit.
bool passFilePath(std::int64_t number, std::array<char, 8192>& path, std::string_view& joined) {
  const Text255 name = text(PassFilePrefix, number);
  return protocol::feedbackFilePath(name.view(), path, joined);
}

// The highest pass whose mark is there, or 1.
std::int64_t passFound() {
  platform::Platform& system = platform::platform();
  std::int64_t found = 1;
  while (found < MaxPasses) {
    std::array<char, 8192> path;
    std::string_view joined;
    platform::FileHandle file = 0;
    if (!passFilePath(found + 1, path, joined) || system.openForReading(joined, file) != platform::OpenStatus::Ok) {
      break;
    }
    system.closeForReading(file);
    ++found;
  }
  return found;
}

}  // namespace

std::int64_t passNumber() { return pass; }

void writeNextPass(std::string_view input) {
  if (pass == MaxPasses) finish(ResultCode::Fail, text("nextPass: more than ", MaxPasses, " passes"));
  const Text255 mark = text(PassFilePrefix, pass + 1);
  if (!protocol::writeFeedbackFile("nextpass.in", input) || !protocol::writeFeedbackFile(mark.view(), "")) {
    finish(ResultCode::Fail, "Can not write the next pass's input to the feedback directory");
  }
}

void startProtocol() {
  platform::Platform& system = platform::platform();
  protocol::takeCommandLine(UsageText);
  pass = passFound();
  // Each pass adds its messages to those of the passes before it.
  if (pass > 1) protocol::appendToFeedback();
  // The standard output is the solution's input: what the interactor
  // writes there itself (a printf, std::cout) goes to the standard error.
  protocol::keepStandardStreams(platform::StrayWrites::ToStandardError);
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
  StreamInternals::openArgument(inputFile, system.argument(1), StreamRole::Input, system.argumentShown(1), runSettings.dataEnd);
  StreamInternals::openArgument(answerFile, system.argument(2), StreamRole::Answer, system.argumentShown(2), runSettings.dataEnd);
  addSolution(fromSolution, toSolution);
}

// No checker runs after a kattis interactor.
void recordLine(std::string_view line) { static_cast<void>(line); }

}  // namespace checklib::interaction
