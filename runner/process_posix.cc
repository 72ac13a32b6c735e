// Every system call of the runner: processes, limits, pipes, files.
#include "runner/process.h"

#include <dirent.h>
#include <fcntl.h>
#include <ftw.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>

// execChild hands this to execve as it is, so a started program sees the runner's own environment.
extern char** environ;

namespace runner {
namespace {

// The descriptor polls readable once the process has exited. On -1, from an old kernel or old
// headers, waitUntil falls back to short sleeps.
int openPidfd(int pid) {
#ifdef SYS_pidfd_open
  return static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
#else
  (void)pid;
  return -1;
#endif
}

// Soft and hard limit are the same, so an unprivileged program cannot raise its limit again.
void setLimit(int resource, rlim_t value) {
  const rlimit limit{value, value};
  setrlimit(resource, &limit);
}

// In the child, between fork and exec: async-signal-safe calls only.
[[noreturn]] void execChild(const Spawn& spawn, const char* path, char* const* argv, int nullFd,
                            int errorPipe) {
  // The child leads a group numbered by its own pid, which lets killGroup reach the processes it
  // starts as well.
  setpgid(0, 0);
  const int fds[3] = {spawn.in < 0 ? nullFd : spawn.in, spawn.out < 0 ? nullFd : spawn.out,
                      spawn.err < 0 ? nullFd : spawn.err};
  for (int target = 0; target < 3; ++target) {
    // dup2 of a descriptor onto itself changes nothing and would leave close-on-exec set, so the
    // flag is cleared by hand. A real dup2 makes a copy without the flag.
    if (fds[target] == target) {
      fcntl(target, F_SETFD, 0);
    } else {
      dup2(fds[target], target);
    }
  }
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  // Ignored signals stay ignored across exec: without this the program would inherit the effect of
  // ignoreBrokenPipes and survive a write to a closed pipe.
  for (int sig = 1; sig < NSIG; ++sig) sigaction(sig, &dfl, nullptr);
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  // RLIMIT_CPU counts whole seconds: a limit of 1.5 is rounded up to 2 and set as 3.
  if (spawn.limits.cpuSeconds > 0) {
    // A second past the limit, so that a run just over it is measured, not
    // cut off; the runner decides from the measured time.
    setLimit(RLIMIT_CPU, static_cast<rlim_t>(std::ceil(spawn.limits.cpuSeconds)) + 1);
  }
  // This bounds address space, not memory in use, so a large mapping can fail before its pages are
  // touched. Zero sets no limit.
  if (spawn.limits.memoryBytes > 0) setLimit(RLIMIT_AS, spawn.limits.memoryBytes);
  setLimit(RLIMIT_CORE, 0);
  execve(path, argv, environ);
  // Reached only when execve failed. errno is saved before write can change it.
  const int error = errno;
  (void)!write(errorPipe, &error, sizeof error);
  // _exit skips the exit handlers and stdio buffers copied from the runner, which would otherwise
  // run or be flushed twice.
  _exit(127);
}

}  // namespace

// A child still running is killed with its group and given five seconds to be reaped, so that it
// does not stay behind as a zombie.
Child::~Child() {
  if (pid_ > 0 && !reaped_) {
    killGroup();
    waitUntil(now() + 5);
  }
  if (pidfd_ >= 0) close(pidfd_);
}

// Returns once the exec has succeeded or failed. The error pipe is close-on-exec: a successful
// exec closes it and the read gets 0 bytes, a failed one sends its errno. spawn.argv must not be
// empty, since at(0) throws.
bool Child::start(const Spawn& spawn, std::string& error) {
  const std::string path = findProgram(spawn.argv.at(0));
  if (path.empty()) {
    error = "cannot run " + spawn.argv[0] + ": no such executable";
    return false;
  }
  // Built before the fork, as allocation is not allowed in the child. The pointers borrow from
  // spawn.argv.
  std::vector<char*> argv;
  for (const std::string& arg : spawn.argv) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  const int nullFd = open("/dev/null", O_RDWR | O_CLOEXEC);
  int errorPipe[2];
  if (!makePipe(errorPipe)) {
    error = std::string("pipe: ") + std::strerror(errno);
    close(nullFd);
    return false;
  }
  pid_ = fork();
  if (pid_ == 0) execChild(spawn, path.c_str(), argv.data(), nullFd, errorPipe[1]);
  // The runner's copy of the write end must go before the read below, which would otherwise never
  // see the end of the pipe.
  close(errorPipe[1]);
  close(nullFd);
  if (pid_ < 0) {
    error = std::string("fork: ") + std::strerror(errno);
    close(errorPipe[0]);
    return false;
  }
  // Set from both sides, so that a kill of the group right after start
  // finds it.
  setpgid(pid_, pid_);
  int childError = 0;
  ssize_t got;
  do {
    got = read(errorPipe[0], &childError, sizeof childError);
  } while (got < 0 && errno == EINTR);
  close(errorPipe[0]);
  if (got == static_cast<ssize_t>(sizeof childError)) {
    error = "cannot run " + path + ": " + std::strerror(childError);
    waitUntil(now() + 5);
    return false;
  }
  pidfd_ = openPidfd(pid_);
  return true;
}

// Collects the exit at most once; later calls return true from reaped_. After that the kernel may
// give the pid to another process, which is why killGroup and cpuSoFar look at reaped_ first.
bool Child::tryReap() {
  if (reaped_) return true;
  int status = 0;
  rusage usage{};
  const int got = wait4(pid_, &status, WNOHANG, &usage);
  if (got != pid_) return false;
  reaped_ = true;
  exit_.exited = WIFEXITED(status);
  exit_.code = exit_.exited ? WEXITSTATUS(status) : 0;
  exit_.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  // User and system time together: 1.5 s and 0.25 s give 1.75.
  exit_.cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                     static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
  // Linux reports ru_maxrss in KiB: 2048 becomes 2097152 bytes.
  exit_.peakBytes = static_cast<std::uint64_t>(usage.ru_maxrss) * 1024;
  return true;
}

// The deadline is on the clock of now(). tryReap comes first, so an exit is found even when the
// deadline has passed. False means still running; nothing is killed here.
bool Child::waitUntil(double deadline) {
  while (!tryReap()) {
    const double left = deadline - now();
    if (left <= 0) return false;
    if (pidfd_ >= 0) {
      pollfd fd{pidfd_, POLLIN, 0};
      // Rounded up, so that the last 0.4 ms wait as 1 and do not spin at 0. The result is not
      // needed, as the loop looks again.
      poll(&fd, 1, static_cast<int>(std::ceil(left * 1000)));
    } else {
      // No pidfd on this system: look again each millisecond.
      const timespec step{0, 1000000};
      nanosleep(&step, nullptr);
    }
  }
  return true;
}

// Reads the clock of a running process. Unlike exit_.cpuSeconds it leaves out children already
// waited for. Any failure gives 0, which a caller sees as no time used.
double Child::cpuSoFar() const {
  clockid_t clock{};
  timespec used{};
  if (pid_ <= 0 || reaped_ || clock_getcpuclockid(pid_, &clock) != 0 || clock_gettime(clock, &used) != 0) return 0;
  return static_cast<double>(used.tv_sec) + static_cast<double>(used.tv_nsec) / 1e9;
}

void Child::killGroup() const {
  if (pid_ > 0 && !reaped_) kill(-pid_, SIGKILL);
}

// Seconds from an arbitrary start, unmoved by changes of the system time: good for differences and
// deadlines, not for dates.
double now() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// Looks up a name as a shell does, giving an empty string when nothing fits. With PATH "/a::/b",
// "sol" is tried as /a/sol, ./sol and /b/sol; a name with a slash skips PATH.
std::string findProgram(const std::string& name) {
  auto runnable = [](const std::string& path) {
    struct stat st{};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
  };
  if (name.find('/') != std::string::npos) return runnable(name) ? name : std::string();
  const char* pathVar = std::getenv("PATH");
  std::string dirs = pathVar != nullptr ? pathVar : "/usr/bin:/bin";
  std::size_t from = 0;
  for (;;) {
    const std::size_t colon = dirs.find(':', from);
    const std::string dir = dirs.substr(from, colon == std::string::npos ? std::string::npos : colon - from);
    // An empty entry of PATH is the working directory.
    std::string candidate = dir.empty() ? std::string(1, '.') : dir;
    candidate += '/';
    candidate += name;
    if (runnable(candidate)) return candidate;
    if (colon == std::string::npos) return {};
    from = colon + 1;
  }
}

// Close-on-exec keeps stray copies out of the children; a leaked write end would hide the end of
// input from its reader.
bool makePipe(int fds[2]) { return pipe2(fds, O_CLOEXEC) == 0; }

void enlargePipe(int fd) {
#ifdef F_SETPIPE_SZ
  // Refused beyond /proc/sys/fs/pipe-max-size for an unprivileged user;
  // the default size then stays, which is only slower.
  fcntl(fd, F_SETPIPE_SZ, 1 << 20);
#else
  (void)fd;
#endif
}

int duplicate(int fd) { return fcntl(fd, F_DUPFD_CLOEXEC, 3); }

// The flag belongs to the open pipe end and is shared by its duplicates, a child's included.
// Relay::run therefore sets it on a direct pipe only once the reading program has exited.
void setNonBlocking(int fd) { fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK); }

int openRead(const std::string& path) { return open(path.c_str(), O_RDONLY | O_CLOEXEC); }

int openWrite(const std::string& path) {
  return open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
}

void closeDescriptor(int& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}

// mkdtemp writes the chosen name over the X's, so pattern ends up as the path. Empty on failure.
std::string makeTempDir() {
  const char* base = std::getenv("TMPDIR");
  std::string pattern = std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/checklib-run.XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) return {};
  return pattern;
}

// Depth first, since a directory must be empty to be removed; symbolic links are removed, not
// followed.
void removeTree(const std::string& path) {
  if (path.empty()) return;
  nftw(
      path.c_str(), [](const char* name, const struct stat*, int, FTW*) { return remove(name); }, 16,
      FTW_DEPTH | FTW_PHYS);
}

bool makeFifo(const std::string& path) { return mkfifo(path.c_str(), 0600) == 0; }

bool makeDir(const std::string& path) { return mkdir(path.c_str(), 0700) == 0; }

// Opening for both ways does not wait for a writer on Linux, and the runner's own write end keeps
// reads from reporting an end before the interactor opens it.
int openFifo(const std::string& path) { return open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC); }

// Fails while no reader has the FIFO open, which Relay::flush takes as a sign to try again later.
int openFifoForWriting(const std::string& path) { return open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC); }

bool renameFile(const std::string& from, const std::string& to) {
  return rename(from.c_str(), to.c_str()) == 0;
}

std::string readFile(const std::string& path, std::size_t limit) {
  std::string bytes;
  const int fd = openRead(path);
  if (fd < 0) return bytes;
  char buffer[65536];
  while (bytes.size() < limit) {
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
  close(fd);
  // The last read may overshoot: with a limit of 4096, a file of 10000 bytes can arrive whole and
  // is cut here.
  if (bytes.size() > limit) bytes.resize(limit);
  return bytes;
}

bool fileExists(const std::string& path) {
  struct stat st{};
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool isTerminal(int fd) { return isatty(fd) == 1; }

int terminalWidth(int fd) {
  winsize size{};
  if (ioctl(fd, TIOCGWINSZ, &size) != 0) return 0;
  return size.ws_col;
}

bool listDirectory(const std::string& path, std::vector<std::string>& names) {
  DIR* dir = opendir(path.c_str());
  if (dir == nullptr) return false;
  while (const dirent* entry = readdir(dir)) names.emplace_back(entry->d_name);
  closedir(dir);
  return true;
}

void writeAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t put = write(fd, bytes.data() + done, bytes.size() - done);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return;
    done += static_cast<std::size_t>(put);
  }
}

// A write to a closed pipe then fails with EPIPE, which writeSome reports as IoBroken, where the
// signal would end the runner.
void ignoreBrokenPipes() { signal(SIGPIPE, SIG_IGN); }

}  // namespace runner

namespace runner {

// poll skips a negative descriptor, so such a watch never becomes ready; Relay::run tests for a
// missing exit descriptor itself.
void waitForAny(std::vector<Watch>& watches, double deadline) {
  std::vector<pollfd> fds;
  for (const Watch& watch : watches) {
    short events = 0;
    if (watch.read) events |= POLLIN;
    if (watch.write) events |= POLLOUT;
    fds.push_back(pollfd{watch.fd, events, 0});
  }
  const double left = deadline - now();
  // A negative timeout would wait for ever, so a deadline already past becomes 0.
  const int timeout = left <= 0 ? 0 : static_cast<int>(std::ceil(left * 1000));
  const int got = poll(fds.data(), fds.size(), timeout);
  for (std::size_t i = 0; i < watches.size(); ++i) {
    // Any event counts, a hang-up or error too; the read or write that follows tells which.
    watches[i].ready = got > 0 && fds[i].revents != 0;
  }
}

// 0 is the end of input, IoWait an empty non-blocking descriptor, IoBroken any other error.
long readSome(int fd, char* into, std::size_t size) {
  for (;;) {
    const ssize_t got = read(fd, into, size);
    if (got >= 0) return static_cast<long>(got);
    if (errno == EINTR) continue;
    return errno == EAGAIN || errno == EWOULDBLOCK ? IoWait : IoBroken;
  }
}

long writeSome(int fd, const char* from, std::size_t size) {
  for (;;) {
    const ssize_t put = write(fd, from, size);
    if (put >= 0) return static_cast<long>(put);
    if (errno == EINTR) continue;
    return errno == EAGAIN || errno == EWOULDBLOCK ? IoWait : IoBroken;
  }
}

}  // namespace runner
