// The runner's processes: start a program with its standard streams, limits
// and signals set as judges set them, wait for it against a deadline, kill
// its process group. The runner's other files know no system call; this
// interface is POSIX only (process_posix.cc), since a judge's limits and
// process groups have no simple equivalent on Windows.
#ifndef RUNNER_PROCESS_H_
#define RUNNER_PROCESS_H_

#include <cstdint>
#include <string>
#include <vector>

namespace runner {

struct Limits {
  double cpuSeconds = 0;          // 0: none
  std::uint64_t memoryBytes = 0;  // the address space; 0: none
};

struct Spawn {
  std::vector<std::string> argv;  // argv[0] is the program, found on PATH if it holds no '/'
  int in = -1, out = -1, err = -1;  // the child's 0, 1, 2; -1 for the null device
  Limits limits;
};

// How a process ended, from wait4.
struct Exit {
  bool exited = false;  // false: killed by `signal`
  int code = 0;
  int signal = 0;
  double cpuSeconds = 0;       // user and system time
  std::uint64_t peakBytes = 0;  // the peak resident set
};

class Child {
 public:
  Child() = default;
  ~Child();
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  // Starts `spawn` in a process group of its own, every signal at its
  // default and unblocked. False, with `error` set, if it cannot be started.
  bool start(const Spawn& spawn, std::string& error);
  // A descriptor that becomes readable once the child has exited, for poll.
  int exitDescriptor() const { return pidfd_; }
  // Reaps the child if it has exited, without waiting; true once reaped.
  bool tryReap();
  // Waits for the exit until `deadline` (monotonic seconds); true once reaped.
  bool waitUntil(double deadline);
  void killGroup() const;
  // The CPU time the running child has used so far; 0 if the system will
  // not say.
  double cpuSoFar() const;
  bool reaped() const { return reaped_; }
  const Exit& exit() const { return exit_; }

 private:
  int pid_ = -1;
  int pidfd_ = -1;
  bool reaped_ = false;
  Exit exit_;
};

// Monotonic seconds.
double now();
// The program `name` as exec would find it (PATH searched for a bare name),
// or empty if there is no executable file by that name.
std::string findProgram(const std::string& name);

// Descriptors, all close-on-exec so that parallel tests never inherit
// each other's pipes.
bool makePipe(int fds[2]);
// Makes a pipe's buffer as large as the system allows, up to 1 MiB, so that
// fewer wake-ups are needed to relay a burst.
void enlargePipe(int fd);
void setNonBlocking(int fd);
// A second descriptor of the same open file, close-on-exec; -1 on failure.
int duplicate(int fd);
int openRead(const std::string& path);       // -1 on failure
int openWrite(const std::string& path);      // created or truncated; -1 on failure
void closeDescriptor(int& fd);               // and sets it to -1
// A fresh private directory under TMPDIR (or /tmp), empty on failure.
std::string makeTempDir();
void removeTree(const std::string& path);
bool makeFifo(const std::string& path);
bool makeDir(const std::string& path);
// A FIFO opened for reading and writing without waiting: the runner's end
// of a pipe from a program that opens the other by name, which never reads
// as ended while the runner holds it.
int openFifo(const std::string& path);
// A FIFO opened for writing, non-blocking, once its reader has opened it
// (or waits in its open); -1 until then. Written before that, a FIFO that
// the runner then closed would lose its bytes.
int openFifoForWriting(const std::string& path);
bool renameFile(const std::string& from, const std::string& to);
// The whole file, or as much as `limit` bytes of it; empty if it cannot be read.
std::string readFile(const std::string& path, std::size_t limit = SIZE_MAX);
bool fileExists(const std::string& path);
bool isTerminal(int fd);
int terminalWidth(int fd);  // 0 if unknown
// The names in a directory, unsorted; false if it cannot be read.
bool listDirectory(const std::string& path, std::vector<std::string>& names);
// A descriptor to watch in waitForAny: readable (or at its end) if `read`,
// writable if `write`.
struct Watch {
  int fd = -1;
  bool read = false;
  bool write = false;
  bool ready = false;  // set by waitForAny
};
// Waits until a watched descriptor is ready or `deadline` passes.
void waitForAny(std::vector<Watch>& watches, double deadline);
// Non-blocking transfers: bytes moved, 0 at the end of data (reads), IoWait
// if nothing can move now, IoBroken if the other side is gone.
inline constexpr long IoWait = -1;
inline constexpr long IoBroken = -2;
long readSome(int fd, char* into, std::size_t size);
long writeSome(int fd, const char* from, std::size_t size);

// Writes every byte, retrying short writes; for the runner's own output.
void writeAll(int fd, const std::string& bytes);
// Keeps the runner itself alive when a program it feeds goes away.
void ignoreBrokenPipes();

}  // namespace runner

#endif  // RUNNER_PROCESS_H_
