#include "tests/e2e/interaction.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <thread>

#include "gtest/gtest.h"

namespace e2e {
namespace {

// Far beyond any case's run: only a hang reaches it.
constexpr std::chrono::seconds RunBound{60};

// The descriptors are only borrowed: start duplicates them in the child, and the caller closes its
// own after every party has been started.
struct Wiring {
  int in = -1;   // becomes standard input, or -1 for the null device
  int out = -1;  // becomes standard output, or -1 for the null device
  int err = -1;  // becomes standard error, or -1 for the null device
};

// The returned pointers lead into storage, which must outlive them and stay unchanged. It is
// filled completely first, since a later push_back could move the strings.
std::vector<char*> argvOf(const Party& party, std::vector<std::string>& storage) {
  storage.clear();
  storage.push_back(party.program);
  storage.insert(storage.end(), party.args.begin(), party.args.end());
  std::vector<char*> argv;
  for (std::string& arg : storage) argv.push_back(arg.data());
  argv.push_back(nullptr);
  return argv;
}

// Only async-signal-safe calls between fork and exec. Signals are as a
// judge leaves them: SIGPIPE kills, nothing blocked.
pid_t start(const Sandbox& dir, const Party& party, Wiring wiring) {
  // All allocation happens here, before the fork. The parent returns with the child's pid and does
  // not learn of a failed setup until the wait, as exit 126 or 127.
  std::vector<std::string> storage;
  std::vector<char*> argv = argvOf(party, storage);
  const std::string& where = dir.path();
  const pid_t child = fork();
  if (child != 0) return child;
  const int null = open("/dev/null", O_RDWR);
  const int fds[3] = {wiring.in < 0 ? null : wiring.in, wiring.out < 0 ? null : wiring.out,
                      wiring.err < 0 ? null : wiring.err};
  // The copies made by dup2 lose close-on-exec, while the pipe ends they came from vanish at
  // execv. Each party is thus left with just its own ends.
  for (int target = 0; target < 3; ++target) {
    if (dup2(fds[target], target) < 0) _exit(126);
  }
  if (chdir(where.c_str()) != 0) _exit(126);
  struct sigaction byDefault = {};
  byDefault.sa_handler = SIG_DFL;
  sigemptyset(&byDefault.sa_mask);
  sigaction(SIGPIPE, &byDefault, nullptr);
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  // A party that crashes leaves no core file in the sandbox.
  const rlimit noCore = {0, 0};
  setrlimit(RLIMIT_CORE, &noCore);
  execv(argv[0], argv.data());
  _exit(127);
}

Ending endingOf(int status) {
  Ending ending;
  if (WIFEXITED(status)) ending.exitCode = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) ending.signal = WTERMSIG(status);
  return ending;
}

// Waits for every process, killing those still running at the bound.
std::vector<Ending> waitAll(const std::vector<pid_t>& pids) {
  std::vector<Ending> endings(pids.size());
  std::vector<bool> done(pids.size(), false);
  std::size_t left = pids.size();
  const auto bound = std::chrono::steady_clock::now() + RunBound;
  while (left > 0) {
    for (std::size_t i = 0; i < pids.size(); ++i) {
      int status = 0;
      if (done[i] || waitpid(pids[i], &status, WNOHANG) != pids[i]) continue;
      endings[i] = endingOf(status);
      done[i] = true;
      --left;
    }
    if (left == 0) break;
    if (std::chrono::steady_clock::now() > bound) {
      for (std::size_t i = 0; i < pids.size(); ++i) {
        if (done[i]) continue;
        kill(pids[i], SIGKILL);
        int status = 0;
        // This wait may block, as SIGKILL cannot be caught or ignored, and it reaps the process so
        // that no zombie stays behind.
        waitpid(pids[i], &status, 0);
        endings[i] = endingOf(status);
        endings[i].hung = true;
        done[i] = true;
        --left;
      }
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return endings;
}

// After a failure the returned -1 makes start fall back to the null device, so the run goes on
// with the failure recorded.
int createFile(const Sandbox& dir, std::string_view name) {
  const int fd = open(dir.fullPath(name).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) ADD_FAILURE() << "cannot create " << name;
  return fd;
}

void makePipe(int fds[2]) {
  if (pipe2(fds, O_CLOEXEC) != 0) ADD_FAILURE() << "pipe failed";
}

// Fills a pipe through its writing end until it takes no more, and leaves
// that end blocking, as a child gets it.
void fillPipe(int writeEnd) {
  const int flags = fcntl(writeEnd, F_GETFL);
  fcntl(writeEnd, F_SETFL, flags | O_NONBLOCK);
  const char chunk[512] = {};
  while (write(writeEnd, chunk, sizeof chunk) > 0) {
  }
  while (write(writeEnd, chunk, 1) > 0) {
  }
  fcntl(writeEnd, F_SETFL, flags);
}

// Whether `pid` is waiting in a write to its standard error, as the
// kernel shows the system call a process waits in.
bool waitsWritingStandardError(pid_t pid) {
  std::ifstream call("/proc/" + std::to_string(pid) + "/syscall");
  long number = -1;
  std::string descriptor;
  call >> number >> descriptor;
  return number == SYS_write && descriptor == "0x2";
}

// Whether every writer of the pipe whose reading end this is has closed it.
bool writersGone(int readEnd) {
  pollfd ended = {readEnd, POLLIN, 0};
  return poll(&ended, 1, 0) == 1 && (ended.revents & POLLHUP) != 0;
}

}  // namespace

// A party killed at the bound reads "signal 9 (hung, killed)".
std::string Ending::status() const {
  std::string text = exitCode >= 0 ? "exit " + std::to_string(exitCode) : "signal " + std::to_string(signal);
  return hung ? text + " (hung, killed)" : text;
}

Interaction interact(const Sandbox& dir, const Party& interactor, const Party& solution) {
  int toSolution[2];
  int fromSolution[2];
  makePipe(toSolution);
  makePipe(fromSolution);
  const int err = createFile(dir, "interactor.err");
  const pid_t interactorPid = start(dir, interactor, {fromSolution[0], toSolution[1], err});
  const pid_t solutionPid = start(dir, solution, {toSolution[0], fromSolution[1], -1});
  // While the parent held a write end, a party would not see end of input after its peer exits;
  // while it held a read end, a write to a dead peer would not raise SIGPIPE.
  for (int fd : {toSolution[0], toSolution[1], fromSolution[0], fromSolution[1], err}) close(fd);
  const std::vector<Ending> endings = waitAll({interactorPid, solutionPid});
  Interaction result;
  result.interactor = endings[0];
  result.solutions = {endings[1]};
  // result.out stays empty here, because the interactor's standard output went to the solution.
  result.err = dir.read("interactor.err").value_or("");
  return result;
}

HeldReport interactHoldingTheReport(const Sandbox& dir, const Party& interactor, const Party& solution) {
  int toSolution[2];
  int fromSolution[2];
  int err[2];
  makePipe(toSolution);
  makePipe(fromSolution);
  makePipe(err);
  fillPipe(err[1]);
  const pid_t interactorPid = start(dir, interactor, {fromSolution[0], toSolution[1], err[1]});
  const pid_t solutionPid = start(dir, solution, {toSolution[0], fromSolution[1], -1});
  // The reading end of the solution's input stays here, to see when its
  // writers are gone; it changes nothing for the two programs.
  for (int fd : {toSolution[1], fromSolution[0], fromSolution[1], err[1]}) close(fd);
  HeldReport report;
  const auto bound = std::chrono::steady_clock::now() + RunBound;
  bool reaped = false;
  int status = 0;
  while (!report.held && !reaped && std::chrono::steady_clock::now() < bound) {
    reaped = waitpid(interactorPid, &status, WNOHANG) == interactorPid;
    if (!reaped && waitsWritingStandardError(interactorPid)) {
      report.held = true;
      report.inputEndedWhenHeld = writersGone(toSolution[0]);
    }
    if (!report.held && !reaped) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  close(toSolution[0]);
  // Read out until the interactor has gone, within the run's bound.
  std::string written;
  pollfd readable = {err[0], POLLIN, 0};
  while (poll(&readable, 1, 1000) >= 0 && std::chrono::steady_clock::now() < bound) {
    char chunk[4096];
    const ssize_t got = read(err[0], chunk, sizeof chunk);
    if (got <= 0) break;
    written.append(chunk, static_cast<std::size_t>(got));
  }
  close(err[0]);
  // What came after the fill, which was of zero bytes.
  const std::size_t reported = written.find_first_not_of('\0');
  report.run.err = reported == std::string::npos ? "" : written.substr(reported);
  report.run.interactor = reaped ? endingOf(status) : waitAll({interactorPid})[0];
  report.run.solutions = waitAll({solutionPid});
  return report;
}

// With count 2 the manager's own arguments are followed by u0_to_m, m_to_u0, u1_to_m and m_to_u1,
// as full paths. Solution 1 gets the reverse order, m_to_u1 then u1_to_m, and then "1". The FIFOs
// all exist before any party starts, so none can fail to find its channel.
Interaction communicate(const Sandbox& dir, const Party& manager, const Party& solution, int count,
                        std::string_view inputFile) {
  Party managerCall = manager;
  std::vector<Party> solutionCalls;
  for (int i = 0; i < count; ++i) {
    // Appended, not joined with +: GCC 12 at -O3 sees a false overlap there.
    const std::string number = std::to_string(i);
    std::string fromUser = "u";
    fromUser.append(number).append("_to_m");
    std::string toUser = "m_to_u";
    toUser.append(number);
    dir.makeFifo(fromUser);
    dir.makeFifo(toUser);
    managerCall.args.push_back(dir.fullPath(fromUser));
    managerCall.args.push_back(dir.fullPath(toUser));
    Party call = solution;
    call.args.push_back(dir.fullPath(toUser));
    call.args.push_back(dir.fullPath(fromUser));
    if (count > 1) call.args.push_back(std::to_string(i));
    solutionCalls.push_back(call);
  }
  const int in = open(dir.fullPath(inputFile).c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) ADD_FAILURE() << "cannot open " << inputFile;
  const int out = createFile(dir, "manager.out");
  const int err = createFile(dir, "manager.err");
  std::vector<pid_t> pids = {start(dir, managerCall, {in, out, err})};
  // An empty Wiring puts all three standard streams on the null device: a solution talks through
  // its FIFOs alone.
  for (const Party& call : solutionCalls) pids.push_back(start(dir, call, {}));
  for (int fd : {in, out, err}) close(fd);
  const std::vector<Ending> endings = waitAll(pids);
  Interaction result;
  result.interactor = endings[0];
  result.solutions.assign(endings.begin() + 1, endings.end());
  result.out = dir.read("manager.out").value_or("");
  result.err = dir.read("manager.err").value_or("");
  return result;
}

}  // namespace e2e
