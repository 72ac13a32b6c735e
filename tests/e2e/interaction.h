// Runs an interactor and the solutions it talks with, wired as the judges
// wire them: through two pipes on their standard streams (problemtools,
// DOMjudge, ejudge), or through a pair of FIFOs for each solution (CMS's
// Communication task type, POSIX only). Brings back how each ended and what
// the interactor left on its standard output and error.
#ifndef TESTS_E2E_INTERACTION_H_
#define TESTS_E2E_INTERACTION_H_

#include <string>
#include <string_view>
#include <vector>

#include "tests/e2e/e2e_support.h"

namespace e2e {

struct Party {
  std::string program;
  std::vector<std::string> args;  // argv[1] onwards
};

struct Ending {
  int exitCode = -1;  // -1 when the process did not exit normally
  int signal = 0;     // the signal that ended it, if one did
  // Whether the run's time ran out with it still running (it was killed).
  bool hung = false;
  std::string status() const;
};

struct Interaction {
  Ending interactor;
  std::string out;  // the interactor's standard output (cms: the outcome)
  std::string err;  // its standard error
  std::vector<Ending> solutions;
};

// The interactor's standard input is the solution's output and its standard
// output the solution's input; the runner keeps no end of either pipe, as
// DOMjudge's runpipe keeps none (on Windows, the solution's signal is 0 and
// its exit code the system's code for a crash). The interactor's standard error goes to a
// file. Both run in `dir`. A party that outlives the run's generous bound
// is killed and marked hung, so that no case can hang the suite.
Interaction interact(const Sandbox& dir, const Party& interactor, const Party& solution);

// POSIX only. As interact(), but the interactor's standard error is a pipe
// filled to the brim before it starts, so that its first write there (a
// classic interactor's console line, its report) waits; while it waits
// there, whether the solution's input has ended is looked at, and then the
// pipe is read out (`err` holds what came after the fill).
struct HeldReport {
  Interaction run;
  bool held = false;               // the interactor was seen waiting in that write
  bool inputEndedWhenHeld = false;  // the solution's input had ended by then
};
HeldReport interactHoldingTheReport(const Sandbox& dir, const Party& interactor, const Party& solution);

// As CMS runs a Communication task: `count` solutions, the i-th given
// solution.args then its FIFOs, from the manager and to it, then i when
// there are several; the manager given, for each, the FIFO from the
// solution and the one to it, the test input `inputFile` (in `dir`) on its
// standard input.
Interaction communicate(const Sandbox& dir, const Party& manager, const Party& solution, int count,
                        std::string_view inputFile);

}  // namespace e2e

#endif  // TESTS_E2E_INTERACTION_H_
