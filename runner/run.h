// One test, run as a judge runs it: validated, then the solution alone
// (batch, then checked) or with the interactor through the runner's relay.
#ifndef RUNNER_RUN_H_
#define RUNNER_RUN_H_

#include <cstdint>
#include <string>
#include <vector>

#include "runner/options.h"
#include "runner/test_cases.h"
#include "runner/verdict.h"

namespace runner {

struct TestResult {
  std::string name;
  Judgement judgement;                 // under the first of options.judges
  std::vector<Verdict> judgeVerdicts;  // under each of options.judges, in order
  std::string warning;                 // where the judges differ, why
  double cpuSeconds = 0, wallSeconds = 0;
  std::uint64_t peakBytes = 0;
  std::string solutionStderr;
  // A program could not be started at all: the run stops with exit code 2.
  std::string startError;
};

TestResult runTest(const Options& options, const TestCase& test);

// Runs a helper program (checker, validator) to its end, `wall` seconds at
// most; stdin, stdout and stderr are files (empty: the null device).
struct HelperRun {
  bool started = false;
  bool finished = false;  // false: killed at its wall limit
  Exit exit;
  std::string error;  // why it could not be started
};
HelperRun runHelper(const std::vector<std::string>& argv, const std::string& in, const std::string& out,
                    const std::string& err, double wall);

// How often a running solution's CPU time is looked at, so that one over
// its limit is stopped then rather than at its wall limit; the rlimit,
// in whole seconds, is the backstop.
inline constexpr double CpuWatchInterval = 0.05;

// The interactive part of runTest (relay.cc): fills the result's judgement,
// times and standard error; `work` is the test's private directory.
void runInteractive(const Options& options, const TestCase& test, const std::string& work, TestResult& result);

// Each judge's verdict into `result`, from one pass's two exits.
void judgeEach(const Options& options, const Judgement& interactor, bool interactorFirst,
               const Judgement& solution, TestResult& result);

}  // namespace runner

#endif  // RUNNER_RUN_H_
