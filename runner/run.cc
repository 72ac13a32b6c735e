#include "runner/run.h"

#include <algorithm>

#include "runner/compare.h"
#include "runner/process.h"

namespace runner {
namespace {

// A checker or validator is the jury's: it gets a generous wall time, and
// a run past it is the jury's error.
constexpr double HelperWall = 30;

std::string orNull(const std::string& path) { return path.empty() ? "/dev/null" : path; }

// The validator's say on the input; Accepted when valid.
Judgement validate(const Options& options, const TestCase& test, const std::string& work) {
  const std::string err = work + "/validator.err";
  const HelperRun run = runHelper({options.validator}, test.input, "", err, HelperWall);
  if (!run.started) return {Verdict::JudgeError, run.error};
  const std::string message = firstLine(readFile(err, 4096));
  if (!run.finished) return {Verdict::JudgeError, "the validator did not finish"};
  if (options.protocol == Protocol::Kattis) {
    Judgement said = readVerdict(Protocol::Kattis, run.exit, message, "", "the validator");
    if (said.verdict == Verdict::WrongAnswer) return {Verdict::Invalid, said.comment};
    return said;
  }
  if (run.exit.exited && run.exit.code == 0) return {};
  // The library's classic validators start their own faults so, apart from
  // an invalid test's exit 3; a validator that crashed is at fault too.
  if (!run.exit.exited || message.starts_with("validator error:")) {
    return {Verdict::JudgeError, "the validator failed (" + describeExit(run.exit) + ")" +
                                     (message.empty() ? "" : ": " + message)};
  }
  return {Verdict::Invalid, message};
}

Judgement check(const Options& options, const TestCase& test, const std::string& work,
                const std::string& output) {
  if (options.checker.empty()) {
    if (test.answer.empty()) return {Verdict::Ran, ""};
    return compareTokens(readFile(output), readFile(test.answer));
  }
  const std::string err = work + "/checker.err", out = work + "/checker.out";
  const std::string answer = orNull(test.answer);
  HelperRun run;
  std::string message;
  switch (options.protocol) {
    case Protocol::Classic:
      run = runHelper({options.checker, test.input, output, answer}, "", "", err, HelperWall);
      break;
    case Protocol::Kattis:
      makeDir(work + "/feedback");
      run = runHelper({options.checker, test.input, answer, work + "/feedback/"}, output, "", err, HelperWall);
      message = readFile(work + "/feedback/judgemessage.txt", 4096);
      break;
    case Protocol::Cms:
      run = runHelper({options.checker, test.input, answer, output}, "", out, err, HelperWall);
      break;
  }
  if (!run.started) return {Verdict::JudgeError, run.error};
  if (!run.finished) return {Verdict::JudgeError, "the checker did not finish"};
  if (firstLine(message).empty()) message = readFile(err, 4096);
  return readVerdict(options.protocol, run.exit, message, readFile(out, 4096), "the checker");
}

void runBatch(const Options& options, const TestCase& test, const std::string& work, TestResult& result) {
  const std::string output = work + "/output", err = work + "/stderr";
  Spawn spawn;
  spawn.argv = options.solution;
  spawn.in = openRead(test.input);
  spawn.out = openWrite(output);
  spawn.err = openWrite(err);
  spawn.limits = {options.timeLimit, options.memoryMib << 20};
  Child solution;
  std::string error;
  const double start = now();
  const bool started = spawn.in >= 0 && spawn.out >= 0 && spawn.err >= 0 && solution.start(spawn, error);
  closeDescriptor(spawn.in);
  closeDescriptor(spawn.out);
  closeDescriptor(spawn.err);
  if (!started) {
    result.startError = error.empty() ? "cannot open the test's files" : error;
    result.judgement = {Verdict::JudgeError, result.startError};
    return;
  }
  SolutionRun run;
  const double wallDeadline = start + options.wall();
  while (!solution.waitUntil(std::min(wallDeadline, now() + CpuWatchInterval))) {
    const bool overCpu = solution.cpuSoFar() > options.timeLimit;
    if (overCpu || now() >= wallDeadline) {
      solution.killGroup();
      solution.waitUntil(now() + 5);
      run.wallKilled = !overCpu;
      break;
    }
  }
  run.exit = solution.exit();
  run.wallSeconds = now() - start;
  result.cpuSeconds = run.exit.cpuSeconds;
  result.wallSeconds = run.wallSeconds;
  result.peakBytes = run.exit.peakBytes;
  result.solutionStderr = readFile(err, 1 << 16);
  const Judgement failure = solutionFailure(run, options, "idle: the solution was waiting");
  result.judgement = failure.verdict != Verdict::Accepted ? failure : check(options, test, work, output);
  result.judgeVerdicts.assign(options.judges.size(), result.judgement.verdict);
}

}  // namespace

HelperRun runHelper(const std::vector<std::string>& argv, const std::string& in, const std::string& out,
                    const std::string& err, double wall) {
  HelperRun run;
  Spawn spawn;
  spawn.argv = argv;
  if (!in.empty()) spawn.in = openRead(in);
  if (!out.empty()) spawn.out = openWrite(out);
  if (!err.empty()) spawn.err = openWrite(err);
  Child child;
  run.started = child.start(spawn, run.error);
  closeDescriptor(spawn.in);
  closeDescriptor(spawn.out);
  closeDescriptor(spawn.err);
  if (!run.started) return run;
  run.finished = child.waitUntil(now() + wall);
  if (!run.finished) {
    child.killGroup();
    child.waitUntil(now() + 5);
  }
  run.exit = child.exit();
  return run;
}

void judgeEach(const Options& options, const Judgement& interactor, bool interactorFirst,
               const Judgement& solution, TestResult& result) {
  result.judgeVerdicts.clear();
  for (Judge judge : options.judges) {
    const Judgement verdict = combine(judge, interactor, interactorFirst, solution);
    if (result.judgeVerdicts.empty()) result.judgement = verdict;
    result.judgeVerdicts.push_back(verdict.verdict);
  }
}

TestResult runTest(const Options& options, const TestCase& test) {
  TestResult result;
  result.name = test.name;
  const std::string work = makeTempDir();
  if (work.empty()) {
    result.judgement = {Verdict::JudgeError, "cannot make a temporary directory"};
    return result;
  }
  if (!options.validator.empty()) {
    const Judgement valid = validate(options, test, work);
    if (valid.verdict != Verdict::Accepted) {
      result.judgement = valid;
      result.judgeVerdicts.assign(options.judges.size(), valid.verdict);
      removeTree(work);
      return result;
    }
  }
  if (options.interactor.empty()) {
    runBatch(options, test, work, result);
  } else {
    runInteractive(options, test, work, result);
  }
  removeTree(work);
  return result;
}

}  // namespace runner
