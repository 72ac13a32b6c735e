// An interactive test: the interactor and the solution, each on a pipe to
// the runner, which passes every byte on and writes the transcript; or,
// when no transcript is asked for, on pipes to each other, of which the
// runner holds the other ends. The order of their ends is made well defined
// as problemtools and DOMjudge make it: one program sees the other's output
// end only once that program has exited and its output has been passed on
// whole, so the one that exits first is the one that decided. Both wirings
// keep that order: the relay by closing a program's input only then, the
// direct one by holding a copy of each pipe's write end until then.
#include <algorithm>
#include <string>

#include "runner/process.h"
#include "runner/run.h"

namespace runner {
namespace {

// How long a solution may take to end by itself after the interactor has
// rejected it, its input closed, before the runner kills it. Its end then
// counts for the judges that look at it (CMS, ejudge).
constexpr double RejectGrace = 0.5;
// The interactor's wall time past the solution's.
constexpr double InteractorExtraWall = 1;

// One direction of the relay. Wired directly, `from` is the runner's copy
// of the reading end, read (to waste) only once the reader has exited, and
// `to` its copy of the writing end, closed once the writer has exited.
struct Channel {
  int from = -1;         // the runner reads here
  int to = -1;           // and writes here
  std::string pending;   // read, not yet written
  std::string line;      // the transcript's line so far
  char mark = '>';
  bool record = true;    // bytes go to the transcript
  bool forward = true;   // bytes go on to the other program
  // A FIFO that `to` will be once its reader has opened it; until then
  // bytes wait in `pending`.
  std::string toPath;
};

// How often a FIFO not yet opened by its reader is tried again.
constexpr double FifoRetry = 0.001;

class Relay {
 public:
  Relay(Child& solution, Child& interactor, std::string& transcript, double cpuLimit, bool direct)
      : solution_(solution), interactor_(interactor), transcript_(transcript), cpuLimit_(cpuLimit), direct_(direct) {
    fromSolution_.mark = '>';
    toSolution_.mark = '<';
    if (direct) {
      for (Channel* channel : {&fromSolution_, &toSolution_}) {
        channel->record = false;
        channel->forward = false;
      }
    }
  }

  Channel& fromSolution() { return fromSolution_; }
  bool direct() const { return direct_; }
  Channel& toSolution() { return toSolution_; }

  // Relays until both have exited. `acceptedNow` tells from the
  // interactor's exit whether it accepted.
  template <typename Accepted>
  void run(double solutionDeadline, Accepted acceptedNow);

  bool interactorFirst = false;
  bool wallKilled = false;
  bool killedAfterReject = false;
  bool interactorKilled = false;

 private:
  void pump(Channel& channel, bool readable);
  void flush(Channel& channel);
  void drain(Channel& channel);
  void record(Channel& channel, const char* bytes, std::size_t size);
  void endLine(Channel& channel);

  Child& solution_;
  Child& interactor_;
  std::string& transcript_;
  const double cpuLimit_;
  const bool direct_;
  Channel fromSolution_, toSolution_;
};

void Relay::record(Channel& channel, const char* bytes, std::size_t size) {
  if (!channel.record) return;
  for (std::size_t i = 0; i < size; ++i) {
    if (bytes[i] == '\n') {
      endLine(channel);
    } else {
      channel.line.push_back(bytes[i]);
    }
  }
}

void Relay::endLine(Channel& channel) {
  transcript_.push_back(channel.mark);
  transcript_ += channel.line;
  transcript_.push_back('\n');
  channel.line.clear();
}

void Relay::flush(Channel& channel) {
  if (!channel.toPath.empty()) {
    channel.to = openFifoForWriting(channel.toPath);
    if (channel.to < 0) return;
    channel.toPath.clear();
    enlargePipe(channel.to);
  }
  while (channel.to >= 0 && !channel.pending.empty()) {
    const long put = writeSome(channel.to, channel.pending.data(), channel.pending.size());
    if (put == IoWait) return;
    if (put == IoBroken) {
      // The reader is gone: what it would have read is lost with it.
      channel.pending.clear();
      closeDescriptor(channel.to);
      return;
    }
    channel.pending.erase(0, static_cast<std::size_t>(put));
  }
  if (channel.to < 0) channel.pending.clear();
}

void Relay::pump(Channel& channel, bool readable) {
  if (readable && channel.from >= 0) {
    char buffer[65536];
    const long got = readSome(channel.from, buffer, sizeof buffer);
    if (got > 0) {
      const auto size = static_cast<std::size_t>(got);
      record(channel, buffer, size);
      if (channel.forward && (channel.to >= 0 || !channel.toPath.empty())) channel.pending.append(buffer, size);
    } else if (got == 0 || got == IoBroken) {
      closeDescriptor(channel.from);
    }
  }
  flush(channel);
}

// After the writer's exit: takes what is left in the pipe, then ends it.
void Relay::drain(Channel& channel) {
  while (channel.from >= 0) {
    char buffer[65536];
    const long got = readSome(channel.from, buffer, sizeof buffer);
    if (got <= 0) {
      closeDescriptor(channel.from);
      break;
    }
    const auto size = static_cast<std::size_t>(got);
    record(channel, buffer, size);
    if (channel.forward && (channel.to >= 0 || !channel.toPath.empty())) channel.pending.append(buffer, size);
  }
  if (!channel.line.empty()) endLine(channel);
  channel.record = false;
}

template <typename Accepted>
void Relay::run(double solutionDeadline, Accepted acceptedNow) {
  const double interactorDeadline = solutionDeadline + InteractorExtraWall;
  double graceDeadline = 0;
  double nextCpuCheck = now() + CpuWatchInterval;
  bool solutionDone = false, interactorDone = false;
  std::vector<Watch> watches;
  while (!solutionDone || !interactorDone) {
    watches.clear();
    const auto watch = [&watches](int fd, bool write) {
      watches.push_back(Watch{fd, !write, write, false});
      return watches.size() - 1;
    };
    constexpr std::size_t None = SIZE_MAX;
    // Wired directly, a program's input is the runner's to read only once
    // that program has gone.
    const bool readSolOut = fromSolution_.from >= 0 && (!direct_ || interactorDone);
    const bool readIntOut = toSolution_.from >= 0 && (!direct_ || solutionDone);
    const std::size_t solOut = readSolOut ? watch(fromSolution_.from, false) : None;
    const std::size_t intOut = readIntOut ? watch(toSolution_.from, false) : None;
    const std::size_t intIn = fromSolution_.to >= 0 && !fromSolution_.pending.empty() ? watch(fromSolution_.to, true) : None;
    const std::size_t solIn = toSolution_.to >= 0 && !toSolution_.pending.empty() ? watch(toSolution_.to, true) : None;
    const std::size_t solExit = !solutionDone ? watch(solution_.exitDescriptor(), false) : None;
    const std::size_t intExit = !interactorDone ? watch(interactor_.exitDescriptor(), false) : None;
    double deadline = interactorDone ? solutionDeadline : std::min(solutionDeadline, interactorDeadline);
    if (graceDeadline > 0) deadline = std::min(deadline, graceDeadline);
    if (solutionDone) deadline = interactorDeadline;
    if (!solutionDone) deadline = std::min(deadline, nextCpuCheck);
    if (!fromSolution_.toPath.empty()) deadline = std::min(deadline, now() + FifoRetry);
    waitForAny(watches, deadline);
    const auto ready = [&watches](std::size_t at) { return at != None && watches[at].ready; };
    pump(fromSolution_, readSolOut && (ready(solOut) || ready(intIn)));
    pump(toSolution_, readIntOut && (ready(intOut) || ready(solIn)));
    if (!solutionDone && (ready(solExit) || solution_.exitDescriptor() < 0) && solution_.tryReap()) {
      solutionDone = true;
      if (direct_) {
        setNonBlocking(toSolution_.from);
      } else {
        drain(fromSolution_);
        flush(fromSolution_);
      }
    }
    if (!interactorDone && (ready(intExit) || interactor_.exitDescriptor() < 0) && interactor_.tryReap()) {
      interactorDone = true;
      interactorFirst = !solutionDone;
      if (direct_) {
        setNonBlocking(fromSolution_.from);
      } else {
        drain(toSolution_);
        flush(toSolution_);
      }
      // Nothing the solution writes now reaches anyone.
      fromSolution_.forward = false;
      fromSolution_.pending.clear();
      fromSolution_.toPath.clear();
      closeDescriptor(fromSolution_.to);
      if (!fromSolution_.line.empty()) endLine(fromSolution_);
      fromSolution_.record = false;
      if (!solutionDone && !acceptedNow()) {
        // As problemtools: after a reject the solution's output is closed,
        // so that a write to it ends it by SIGPIPE; after an accept it is
        // read to its end, so that the solution's verdict is its own.
        closeDescriptor(fromSolution_.from);
        graceDeadline = now() + RejectGrace;
      }
    }
    // Once a side's writer has gone and all it wrote is passed on, the
    // reader sees the end.
    if (solutionDone && fromSolution_.pending.empty() && fromSolution_.toPath.empty()) {
      closeDescriptor(fromSolution_.to);
    }
    if (interactorDone && toSolution_.pending.empty()) closeDescriptor(toSolution_.to);
    const double time = now();
    if (!solutionDone && graceDeadline > 0 && time >= graceDeadline) {
      solution_.killGroup();
      killedAfterReject = true;
      graceDeadline = 0;
    } else if (!solutionDone && time >= solutionDeadline) {
      solution_.killGroup();
      wallKilled = true;
    } else if (!solutionDone && time >= nextCpuCheck) {
      nextCpuCheck = time + CpuWatchInterval;
      if (solution_.cpuSoFar() > cpuLimit_) solution_.killGroup();
    }
    if (!interactorDone && time >= interactorDeadline) {
      interactor_.killGroup();
      interactorKilled = true;
    }
  }
}

struct Pass {
  std::string input;
  Judgement interactor;
  Judgement solution;
  bool interactorFirst = false;
  bool nextPass = false;
  SolutionRun run;
};

std::vector<std::string> interactorArgv(const Options& options, const TestCase& test, const std::string& input,
                                        const std::string& work) {
  const std::string answer = test.answer.empty() ? "/dev/null" : test.answer;
  switch (options.protocol) {
    case Protocol::Classic: return {options.interactor, input, work + "/interactor.output", answer};
    case Protocol::Kattis: return {options.interactor, input, answer, work + "/feedback/"};
    case Protocol::Cms: break;
  }
  return {options.interactor, work + "/from_solution", work + "/to_solution"};
}

// Two pipes, or none: when the second cannot be made, the first is closed.
bool makePipes(int first[2], int second[2]) {
  if (!makePipe(first)) return false;
  if (makePipe(second)) return true;
  closeDescriptor(first[0]);
  closeDescriptor(first[1]);
  return false;
}

// Pipes from each program straight to the other; the runner holds a copy
// of every end.
bool wireDirectly(Spawn& interactor, Spawn& solution, Relay& relay) {
  int toSol[2], fromSol[2];
  if (!makePipes(toSol, fromSol)) return false;
  solution.in = toSol[0];
  solution.out = fromSol[1];
  interactor.in = fromSol[0];
  interactor.out = toSol[1];
  relay.fromSolution().from = duplicate(fromSol[0]);
  relay.fromSolution().to = duplicate(fromSol[1]);
  relay.toSolution().from = duplicate(toSol[0]);
  relay.toSolution().to = duplicate(toSol[1]);
  for (int fd : {toSol[1], fromSol[1]}) enlargePipe(fd);
  for (int fd : {relay.toSolution().to, relay.toSolution().from, relay.fromSolution().to, relay.fromSolution().from}) {
    if (fd < 0) return false;
  }
  return true;
}

// Sets up the runner's ends of both channels and the interactor's spawn.
bool wire(const Options& options, const std::string& input, const std::string& work, Spawn& interactor,
          Spawn& solution, Relay& relay) {
  interactor.err = openWrite(work + "/interactor.err");
  if (relay.direct()) return wireDirectly(interactor, solution, relay);
  int toSol[2], fromSol[2];
  if (!makePipes(toSol, fromSol)) return false;
  solution.in = toSol[0];
  solution.out = fromSol[1];
  relay.toSolution().to = toSol[1];
  relay.fromSolution().from = fromSol[0];
  if (options.protocol == Protocol::Cms) {
    if (!makeFifo(work + "/from_solution") || !makeFifo(work + "/to_solution")) return false;
    relay.fromSolution().toPath = work + "/from_solution";
    relay.toSolution().from = openFifo(work + "/to_solution");
    interactor.in = openRead(input);
    interactor.out = openWrite(work + "/interactor.out");
  } else {
    int toInt[2], fromInt[2];
    if (!makePipes(toInt, fromInt)) return false;
    interactor.in = toInt[0];
    interactor.out = fromInt[1];
    relay.fromSolution().to = toInt[1];
    relay.toSolution().from = fromInt[0];
  }
  for (int fd : {relay.toSolution().to, relay.toSolution().from, relay.fromSolution().to, relay.fromSolution().from}) {
    if (fd < 0) continue;
    enlargePipe(fd);
    setNonBlocking(fd);
  }
  const bool fromSolutionWired = relay.fromSolution().to >= 0 || !relay.fromSolution().toPath.empty();
  return relay.toSolution().to >= 0 && relay.toSolution().from >= 0 && relay.fromSolution().from >= 0 &&
         fromSolutionWired;
}

void closeSpawn(Spawn& spawn) {
  closeDescriptor(spawn.in);
  closeDescriptor(spawn.out);
  closeDescriptor(spawn.err);
}

void closeRelay(Relay& relay) {
  for (Channel* channel : {&relay.toSolution(), &relay.fromSolution()}) {
    closeDescriptor(channel->from);
    closeDescriptor(channel->to);
  }
}

Judgement interactorVerdict(const Options& options, const Child& interactor, const std::string& work) {
  std::string message;
  if (options.protocol == Protocol::Kattis) message = readFile(work + "/feedback/judgemessage.txt", 4096);
  if (firstLine(message).empty()) message = readFile(work + "/interactor.err", 4096);
  return readVerdict(options.protocol, interactor.exit(), message, readFile(work + "/interactor.out", 4096),
                     "the interactor");
}

bool runPass(const Options& options, const TestCase& test, const std::string& work, Pass& pass,
             std::string& transcript, TestResult& result) {
  Spawn interactorSpawn, solutionSpawn;
  Child interactor, solution;
  // The relay is needed for the transcript, and for the FIFOs of cms,
  // which only the runner can open before both programs run.
  const bool direct = options.transcriptDir.empty() && options.protocol != Protocol::Cms;
  Relay relay(solution, interactor, transcript, options.timeLimit, direct);
  solutionSpawn.argv = options.solution;
  solutionSpawn.err = openWrite(work + "/stderr");
  solutionSpawn.limits = {options.timeLimit, options.memoryMib << 20};
  interactorSpawn.argv = interactorArgv(options, test, pass.input, work);
  std::string error;
  const bool wired = wire(options, pass.input, work, interactorSpawn, solutionSpawn, relay);
  const bool started = wired && interactor.start(interactorSpawn, error) && solution.start(solutionSpawn, error);
  closeSpawn(interactorSpawn);
  closeSpawn(solutionSpawn);
  if (!started) {
    closeRelay(relay);
    result.startError = error.empty() ? "cannot set up the pipes" : error;
    result.judgement = {Verdict::JudgeError, result.startError};
    return false;
  }
  const double start = now();
  relay.run(start + options.wall(), [&] {
    return interactorVerdict(options, interactor, work).verdict == Verdict::Accepted;
  });
  closeRelay(relay);
  pass.run.exit = solution.exit();
  pass.run.wallSeconds = now() - start;
  pass.run.wallKilled = relay.wallKilled;
  pass.run.killedAfterReject = relay.killedAfterReject;
  pass.interactorFirst = relay.interactorFirst;
  pass.solution = solutionFailure(pass.run, options, "idle: both programs were waiting");
  pass.interactor = relay.interactorKilled ? Judgement{Verdict::JudgeError, "the interactor did not finish"}
                                           : interactorVerdict(options, interactor, work);
  const std::string next = work + "/feedback/nextpass.in";
  pass.nextPass = options.protocol == Protocol::Kattis && fileExists(next);
  result.solutionStderr += readFile(work + "/stderr", 1 << 16);
  return true;
}

const char* failureWords(Verdict verdict) {
  switch (verdict) {
    case Verdict::TimeLimit: return "ran out of time";
    case Verdict::MemoryLimit: return "ran out of memory";
    default: break;
  }
  return "crashed";
}

}  // namespace

void runInteractive(const Options& options, const TestCase& test, const std::string& work, TestResult& result) {
  makeDir(work + "/feedback");
  std::string transcript;
  Pass pass;
  pass.input = test.input;
  for (int number = 1;; ++number) {
    if (number > 1) transcript += "---\n";
    if (!runPass(options, test, work, pass, transcript, result)) return;
    result.cpuSeconds = std::max(result.cpuSeconds, pass.run.exit.cpuSeconds);
    result.wallSeconds = std::max(result.wallSeconds, pass.run.wallSeconds);
    result.peakBytes = std::max(result.peakBytes, pass.run.exit.peakBytes);
    judgeEach(options, pass.interactor, pass.interactorFirst, pass.solution, result);
    if (!pass.nextPass) break;
    if (pass.interactor.verdict != Verdict::Accepted || result.judgement.verdict != Verdict::Accepted) {
      result.judgement = {Verdict::JudgeError, "the interactor wrote nextpass.in beside a verdict other than accepted"};
      result.judgeVerdicts.assign(options.judges.size(), Verdict::JudgeError);
      break;
    }
    if (number == options.passes) {
      result.judgement = {Verdict::JudgeError, "the interactor asked for more than " + std::to_string(options.passes) + " passes"};
      result.judgeVerdicts.assign(options.judges.size(), Verdict::JudgeError);
      break;
    }
    pass.input = work + "/pass" + std::to_string(number + 1) + ".in";
    renameFile(work + "/feedback/nextpass.in", pass.input);
  }
  if (!options.transcriptDir.empty()) {
    int fd = openWrite(options.transcriptDir + "/" + test.name + ".interaction");
    writeAll(fd, transcript);
    closeDescriptor(fd);
  }
  if (result.judgeVerdicts.size() > 1) {
    // Where judges differ, each group of judges with its verdict.
    bool differ = false;
    for (Verdict v : result.judgeVerdicts) differ = differ || v != result.judgeVerdicts.front();
    if (differ) {
      std::string text;
      std::vector<bool> done(result.judgeVerdicts.size(), false);
      for (std::size_t i = 0; i < result.judgeVerdicts.size(); ++i) {
        if (done[i]) continue;
        std::string names;
        for (std::size_t j = i; j < result.judgeVerdicts.size(); ++j) {
          if (done[j] || result.judgeVerdicts[j] != result.judgeVerdicts[i]) continue;
          done[j] = true;
          names += (names.empty() ? "" : " and ") + std::string(judgeName(options.judges[j]));
        }
        text += (text.empty() ? "" : ", ") + std::string(verdictName(result.judgeVerdicts[i])) + " on " + names;
      }
      result.warning = text + ": the solution " + failureWords(pass.solution.verdict) +
                       (pass.interactorFirst ? " after the interactor rejected it" : "") + " (" +
                       pass.solution.comment + ")";
    }
  }
}

}  // namespace runner
