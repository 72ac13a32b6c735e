// The whole-run fuzz target in two parts, as the library is: the mechanism
// (whole_run_fuzzer.cc) decodes a scenario, runs it over the fake platform
// and checks what every protocol owes; each judge protocol's file
// (whole_run_<protocol>.cc, built into a program of its own with that
// protocol's library) gives the command line a judge of it passes and checks
// what the protocol writes.
#ifndef FUZZ_WHOLE_RUN_H_
#define FUZZ_WHOLE_RUN_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_platform.h"
#include "platform/platform.h"
#include "tests/support/fake_platform.h"

namespace whole_run {

enum class Fault {
  None, ReadInput, ReadOutput, ReadAnswer, CreateOnce, CreateAlways,
  WriteOnce, WriteAlways, CloseOnce, CloseAlways,
};

// The files the run reads, by role.
inline constexpr const char* FileNames[3] = {"in.txt", "out.txt", "ans.txt"};

struct Scenario {
  // The raw choices of the command line, which the protocol interprets.
  std::uint8_t argumentCount = 0;  // 0 to 15
  std::uint8_t names = 0;          // two bits per argument 1 to 4
  std::uint8_t lastName = 0;       // 0 to 7: the choice for argument 5
  std::string freeText;
  bool terminal = false;
  bool teamMessage = false;  // the checker gives freeText as a team message
  std::size_t chunkSize = 1;
  std::string files[3];  // in.txt, out.txt, ans.txt
  bool absent[3] = {};
  bool unopenable = false;
  int unopenableFile = 1;
  checklib::platform::OpenStatus openFailure = checklib::platform::OpenStatus::Unusable;
  Fault fault = Fault::None;
  std::size_t faultOffset = 0;
};

// What a run left, for the protocol's checks.
struct Run {
  const Scenario& scenario;
  const fake::FakePlatform& files;
  const fuzz::FuzzPlatform& system;
  int exitCode;
  // The checker gave a non-empty team message: start-up ended with no
  // verdict, and the scenario asks for one.
  bool teamMessageGiven;
};

// Provided by the protocol's file.

// Sets the command line (and the standard input) a judge of the protocol
// passes for the scenario.
void setCommandLine(fake::FakePlatform& files, const Scenario& s);
// Makes the scenario's fault of creating, writing or closing (CreateOnce to
// CloseAlways) hit what the protocol writes.
void injectWriteFault(fake::FakePlatform& files, const Scenario& s);
// Checks what the protocol wrote; calls fuzz::violated on a fault.
void checkRun(const Run& run);
// Whether a 0x1A byte ends the data of the files the protocol reads.
bool markerEndsData();

// Offered by the mechanism to the protocols.

// Checks that each of `names` that is one of the run's files keeps its bytes.
void checkUnchanged(const Run& run, const std::vector<std::string>& names);

// Whether the verdict `shown` (a title and its comment) is one the library
// decided rather than the checker: a failed read of the contestant's output.
// The checker's team message does not go with such a verdict.
bool decidedByTheLibrary(std::string_view shown);

// A console as a judge's terminal receives it: valid UTF-8 with no C1
// control, `lines` line ends, the last at the end, and no control byte but
// the four colour sequences and the bell, those only on a terminal. Returns
// the text shown, the colours and bells left out.
std::string checkConsole(const std::string& rendered, bool terminal, int lines);

// The names of every file the run tried to create.
std::vector<std::string> writtenFiles(const fake::FakePlatform& files);

}  // namespace whole_run

#endif  // FUZZ_WHOLE_RUN_H_
