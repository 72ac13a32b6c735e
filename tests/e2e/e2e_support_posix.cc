/*
 * Gives each end-to-end case a temporary directory and runs a checker in it as a child process,
 * bringing back its output and the way it ended. A run builds argv and the descriptors, forks, and
 * execs in a child that first rearranges its own state, while the parent drains the output and
 * only then reaps the child. Launch failures in the parent are recorded through gtest; those in
 * the child show only as exit codes 126 (setup) and 127 (exec).
 */
#include "tests/e2e/e2e_support.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "gtest/gtest.h"

namespace e2e {
namespace {

std::string makeTempDir() {
  const char* base = std::getenv("TMPDIR");
  // An empty TMPDIR counts as unset. mkdtemp replaces the X's in place, so pattern holds the real
  // path afterwards.
  std::string pattern = std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/checker-e2e-XXXXXX";
  // Without a directory of its own a case would write wherever the path led.
  if (mkdtemp(pattern.data()) == nullptr) {
    std::perror("mkdtemp");
    std::abort();
  }
  return pattern;
}

// Reads everything from both descriptors until each reports its end. A pty
// master reports the end (EIO) once the last slave descriptor is closed.
void drain(int outFd, std::string& out, int errFd, std::string& err) {
  // poll skips an entry with a negative descriptor and leaves its revents 0. An errFd of -1
  // therefore needs no branch of its own, and storing -1 below retires a finished stream.
  pollfd fds[2] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}};
  std::string* sinks[2] = {&out, &err};
  int live = errFd >= 0 ? 2 : 1;
  while (live > 0) {
    // Both streams are watched at once: reading one to its end first could leave the child blocked
    // on a full pipe for the other.
    if (poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      ADD_FAILURE() << "poll failed";
      return;
    }
    for (int i = 0; i < 2; ++i) {
      // Any event leads to a read, since a hangup can come without POLLIN and read then tells
      // remaining bytes from the end.
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char buffer[4096];
      const ssize_t got = read(fds[i].fd, buffer, sizeof buffer);
      if (got > 0) {
        sinks[i]->append(buffer, static_cast<std::size_t>(got));
      } else if (got == 0 || errno != EINTR) {
        fds[i].fd = -1;
        --live;
      }
    }
  }
}

// Only async-signal-safe calls between fork and exec.
[[noreturn]] void execChild(const std::string& dir, const char* program, const char* inputPath, int outFd,
                            int errFd, const Launch& launch, char* const* argv) {
  // The input is opened before the chdir and before root is given up, so neither affects it. dup2
  // clears close-on-exec on its copies, which lets them survive execv.
  const int input = open(inputPath, O_RDONLY | O_CLOEXEC);
  if (input < 0 || dup2(input, 0) < 0 || dup2(outFd, 1) < 0 || dup2(errFd, 2) < 0) _exit(126);
  if (chdir(dir.c_str()) != 0) _exit(126);
  // Ignored signals and the blocked mask pass through exec, so the test process's own settings
  // would otherwise reach the checker. By default a write to a pipe without a reader, or past the
  // file size limit, kills it.
  struct sigaction byDefault = {};
  byDefault.sa_handler = SIG_DFL;
  sigemptyset(&byDefault.sa_mask);
  sigaction(SIGPIPE, &byDefault, nullptr);
  sigaction(SIGXFSZ, &byDefault, nullptr);
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  // Done after the dup2 calls, so that a case can also take away 0, 1 or 2.
  for (int fd : launch.closedDescriptors) close(fd);
  // setuid comes last, because after it the process may no longer change its groups. A test not
  // run by root keeps its own user.
  if (launch.unprivileged && geteuid() == 0) {
    const gid_t nobody = 65534;
    if (setgroups(0, nullptr) != 0 || setgid(nobody) != 0 || setuid(nobody) != 0) _exit(126);
  }
  if (launch.fileSizeLimit) {
    const rlimit limit = {*launch.fileSizeLimit, *launch.fileSizeLimit};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(126);
  }
  execv(program, argv);
  // Reached only when execv fails; _exit does not flush the stdio buffers copied from the parent
  // or run its exit handlers.
  _exit(127);
}

}  // namespace

Sandbox::Sandbox() : path_(makeTempDir()) {}

Sandbox::~Sandbox() {
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

// Joined as text: a name with a leading slash still lands below path_, where std::filesystem's
// operator/ would drop the base.
std::string Sandbox::full(std::string_view name) const { return path_ + "/" + std::string(name); }

void Sandbox::write(std::string_view name, std::string_view bytes) const {
  const std::filesystem::path file = full(name);
  std::filesystem::create_directories(file.parent_path());
  std::ofstream stream(file, std::ios::binary | std::ios::trunc);
  stream.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!stream) ADD_FAILURE() << "could not write " << file;
}

void Sandbox::makeDir(std::string_view name) const { std::filesystem::create_directories(full(name)); }

std::optional<std::string> Sandbox::read(std::string_view name) const {
  std::error_code error;
  // Opening a FIFO for reading would block until a writer came, so anything but a regular file is
  // turned away first.
  if (!std::filesystem::is_regular_file(full(name), error)) return std::nullopt;
  std::ifstream stream(full(name), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
}

// symlink_status does not follow the last link, so a dangling symlink counts as existing.
bool Sandbox::exists(std::string_view name) const {
  std::error_code error;
  return std::filesystem::exists(std::filesystem::symlink_status(full(name), error));
}

bool Sandbox::isDirectory(std::string_view name) const {
  std::error_code error;
  return std::filesystem::is_directory(full(name), error);
}

void Sandbox::setMode(std::string_view name, unsigned mode) const {
  if (chmod(full(name).c_str(), static_cast<mode_t>(mode)) != 0) ADD_FAILURE() << "could not chmod " << name;
}

void Sandbox::makeFifo(std::string_view name) const {
  if (mkfifo(full(name).c_str(), 0644) != 0) ADD_FAILURE() << "could not make the FIFO " << name;
}

// With O_NONBLOCK the open returns at once even when no writer exists yet; a plain open would wait
// for one.
FifoReader::FifoReader(const Sandbox& dir, std::string_view name)
    : fd_(open(dir.fullPath(name).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)) {
  if (fd_ < 0) ADD_FAILURE() << "could not open the FIFO " << name << " for reading";
}

FifoReader::~FifoReader() {
  if (fd_ >= 0) close(fd_);
}

// Returns what the FIFO holds now, without waiting. The loop ends on 0 (no writer left) as well as
// on EAGAIN (a writer is open but has sent nothing more).
std::string FifoReader::take() {
  std::string bytes;
  char buffer[4096];
  ssize_t got;
  while ((got = read(fd_, buffer, sizeof buffer)) > 0 || (got < 0 && errno == EINTR)) {
    if (got > 0) bytes.append(buffer, static_cast<std::size_t>(got));
  }
  return bytes;
}

std::string Run::status() const {
  return exitCode >= 0 ? "exit " + std::to_string(exitCode) : "signal " + std::to_string(signal);
}

namespace {

constexpr const char* ConsoleFileName = "console.txt";
constexpr const char* UnprivilegedCopy = "checker";

// The build tree may sit in a directory that only root can enter (a 0700
// mktemp directory, say); a copy in the sandbox, started after the chdir,
// needs no access to any directory above it.
bool copyProgramInto(const Sandbox& dir, const std::string& program) {
  std::error_code error;
  const std::filesystem::path copy = dir.fullPath(UnprivilegedCopy);
  std::filesystem::copy_file(program, copy, std::filesystem::copy_options::overwrite_existing, error);
  // Another user has to be able to execute the copy, whatever mode the built file had.
  if (!error) std::filesystem::permissions(copy, std::filesystem::perms(0755), error);
  return !error;
}

}  // namespace

Run runChecker(const Sandbox& dir, const Launch& launch) {
  Run run;
  const std::string binary = launch.program.empty() ? CHECKER_BINARY : launch.program;
  std::string program = binary;
  if (launch.unprivileged) {
    if (!copyProgramInto(dir, binary)) {
      ADD_FAILURE() << "cannot copy the checker into the sandbox";
      return run;
    }
    program = std::string("./") + UnprivilegedCopy;
  }
  // argv[0] stays the path of the built binary even when the sandbox copy is what runs. The
  // pointers in argv lead into words, which must not change after they are taken.
  std::vector<std::string> words = {binary};
  words.insert(words.end(), launch.args.begin(), launch.args.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  int outPipe[2];
  if (pipe2(outPipe, O_CLOEXEC) != 0) {
    ADD_FAILURE() << "pipe failed";
    return run;
  }
  int errRead = -1;   // what the test reads stderr from; -1 for ClosedPipe
  int errWrite = -1;  // what the child gets as stderr
  if (launch.console == Console::Terminal) {
    if (openpty(&errRead, &errWrite, nullptr, nullptr, nullptr) != 0) {
      ADD_FAILURE() << "openpty failed";
      return run;
    }
    fcntl(errRead, F_SETFD, FD_CLOEXEC);
    fcntl(errWrite, F_SETFD, FD_CLOEXEC);
    // Raw mode, so that the line end reaches us as the checker wrote it.
    termios mode;
    tcgetattr(errWrite, &mode);
    cfmakeraw(&mode);
    tcsetattr(errWrite, TCSANOW, &mode);
  } else if (launch.console == Console::File) {
    std::string path = dir.path();  // built piece by piece: g++ 12 warns falsely on a + chain
    path += '/';
    path += ConsoleFileName;
    errWrite = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (errWrite < 0) {
      ADD_FAILURE() << "cannot create the console file";
      return run;
    }
  } else {
    int errPipe[2];
    if (pipe2(errPipe, O_CLOEXEC) != 0) {
      ADD_FAILURE() << "pipe failed";
      return run;
    }
    errRead = errPipe[0];
    errWrite = errPipe[1];
    if (launch.console == Console::ClosedPipe) {
      // With the only read end gone before the fork, the checker's first write to stderr meets a
      // broken pipe.
      close(errRead);
      errRead = -1;
    }
  }

  // Built before the fork, like argv, because the child must not allocate.
  const std::string inputPath = launch.standardInput.empty() ? "/dev/null" : dir.fullPath(launch.standardInput);
  const pid_t child = fork();
  if (child == 0) execChild(dir.path(), program.c_str(), inputPath.c_str(), outPipe[1], errWrite, launch, argv.data());
  // The parent has to drop its write ends, or drain would never see the end of either stream.
  close(outPipe[1]);
  close(errWrite);
  if (child < 0) {
    ADD_FAILURE() << "fork failed";
  } else {
    // Draining comes before waitpid: a child with more output than the pipe holds cannot exit
    // until someone reads it. For Console::File errRead is -1, and stderr is fetched from the file
    // once the child has ended.
    drain(outPipe[0], run.out, errRead, run.err);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) run.signal = WTERMSIG(status);
  }
  close(outPipe[0]);
  if (errRead >= 0) close(errRead);
  if (launch.console == Console::File) run.err = dir.read(ConsoleFileName).value_or("");
  return run;
}

}  // namespace e2e
