// Verdicts: what a run of the solution was, what a checker or an
// interactor said, and how each judge puts an interactive run's two exits
// together.
#ifndef RUNNER_VERDICT_H_
#define RUNNER_VERDICT_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "runner/options.h"
#include "runner/process.h"

namespace runner {

enum class Verdict {
  Accepted,
  WrongAnswer,
  PresentationError,
  TimeLimit,
  MemoryLimit,
  RunError,
  JudgeError,
  Invalid,  // the validator rejected the input; not run
  Ran,      // no answer and no checker: run, not judged
};

// "exit code 3", "signal 11 (SIGSEGV)".
std::string describeExit(const Exit& exit);

const char* verdictCode(Verdict verdict);  // "AC", "WA", ...
const char* verdictName(Verdict verdict);  // "accepted", "wrong answer", ...
// Whether the test counts as passed for the exit code.
bool passed(Verdict verdict);

struct Judgement {
  Verdict verdict = Verdict::Accepted;
  std::string comment;
};

// The solution's run, as the runner saw it.
struct SolutionRun {
  Exit exit;
  double wallSeconds = 0;
  bool wallKilled = false;  // killed at the wall limit
  // Killed by the runner after the interactor had rejected it and it had
  // not ended by itself: its end says nothing of its own.
  bool killedAfterReject = false;
};

// The solution's own failure (time, memory, a signal, a non-zero exit), or
// Accepted when it ran to a clean exit within its limits. `idle` is the
// comment of a wall-limit kill with the CPU under the limit.
Judgement solutionFailure(const SolutionRun& run, const Options& options, std::string_view idle);

// A checker's or interactor's verdict from how it ended, as its protocol
// reads: classic exit 0/1/2 (3 or anything else: it failed); kattis 42/43;
// cms exit 0 with the outcome on stdout. `message` is what it said (stderr,
// judgemessage.txt), `outcome` the cms standard output.
Judgement readVerdict(Protocol protocol, const Exit& exit, std::string_view message,
                      std::string_view outcome, std::string_view role);

// One judge's verdict of an interactive run. Kattis and DOMjudge follow an
// interactor that failed, or that rejected while the solution still ran;
// then the solution's own failure; then the interactor. CMS and ejudge put
// the solution's own failure first whoever ended first.
Judgement combine(Judge judge, const Judgement& interactor, bool interactorFirst,
                  const Judgement& solution);

// The first line of a text, blanks at its ends removed.
std::string firstLine(std::string_view text);

}  // namespace runner

#endif  // RUNNER_VERDICT_H_
