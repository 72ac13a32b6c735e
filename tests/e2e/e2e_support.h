// Runs the built checker binary as a judge would: in a fresh directory of its
// own, with an exact argv, and brings back everything that left the process
// (stdout, stderr, exit status, files it wrote).
#ifndef TESTS_E2E_E2E_SUPPORT_H_
#define TESTS_E2E_E2E_SUPPORT_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace e2e {

// A fresh temporary directory, removed with all it holds when the object dies.
class Sandbox {
 public:
  Sandbox();
  ~Sandbox();
  Sandbox(const Sandbox&) = delete;
  Sandbox& operator=(const Sandbox&) = delete;

  const std::string& path() const { return path_; }
  // `name` is relative to the sandbox; missing parent directories are made.
  void write(std::string_view name, std::string_view bytes) const;
  void makeDir(std::string_view name) const;
  // The bytes of a regular file, or nothing if there is no regular file there.
  std::optional<std::string> read(std::string_view name) const;
  // Whether anything at all (file, directory) stands at `name`.
  bool exists(std::string_view name) const;
  bool isDirectory(std::string_view name) const;
  // chmod; "." is the sandbox itself.
  void setMode(std::string_view name, unsigned mode) const;
  void makeFifo(std::string_view name) const;
  std::string fullPath(std::string_view name) const { return full(name); }

 private:
  std::string full(std::string_view name) const;

  const std::string path_;
};

// A reader of a FIFO in the sandbox from its construction to its end, so
// that a writer's open finds one; it never waits for a writer itself.
class FifoReader {
 public:
  FifoReader(const Sandbox& dir, std::string_view name);
  ~FifoReader();
  FifoReader(const FifoReader&) = delete;
  FifoReader& operator=(const FifoReader&) = delete;

  // What the writers wrote, once they have all closed the FIFO.
  std::string take();

 private:
  int fd_ = -1;
};

// Where the checker's stderr goes.
enum class Console {
  Pipe,        // a pipe the test reads: not a terminal
  Terminal,    // the slave of a pseudo-terminal in raw mode
  ClosedPipe,  // a pipe whose reading end is already closed
  File,        // a regular file in the sandbox, read back when the run ends
};

struct Launch {
  // The program to run; empty for the built checker.
  std::string program;
  std::vector<std::string> args;  // argv[1] onwards, passed exactly
  Console console = Console::Pipe;
  // RLIMIT_FSIZE for the checker, in bytes, when set.
  std::optional<unsigned long> fileSizeLimit;
  // Standard descriptors (0, 1, 2) left closed in the checker; closing 2
  // leaves `console` without a writer.
  std::vector<int> closedDescriptors;
  // Run as an unprivileged user, as a judge's sandbox does: when the tests
  // run as root, the checker runs as uid and gid 65534.
  bool unprivileged = false;
  // A file in the sandbox to give the checker as standard input; the null
  // device when empty.
  std::string standardInput;
};

struct Run {
  int exitCode = -1;  // -1 when the process did not exit normally
  int signal = 0;     // the signal that ended it, if one did
  std::string out;    // everything written to stdout
  std::string err;    // everything written to stderr (empty for ClosedPipe)

  // "exit N" or "signal N", for failure messages.
  std::string status() const;
};

// Runs the checker (or `launch.program`) with `dir` as its working directory. Signal dispositions
// and the signal mask are reset to their defaults in the child, so that a
// write to a broken pipe or past a file-size limit would really kill it.
Run runChecker(const Sandbox& dir, const Launch& launch);

// Writes an empty in.txt, out.txt holding `output` and, unless `answer` is
// nothing, ans.txt holding it; then runs "in.txt out.txt ans.txt" + `extra`.
Run judge(const Sandbox& dir, std::string_view output, std::optional<std::string_view> answer,
          const std::vector<std::string>& extra = {});

// Writes the test the result-file constants below are the outcome of: an
// empty in.txt, out.txt "NO" and ans.txt "YES" (CR LF ends).
void writeWrongAnswerTest(const Sandbox& dir);

// Expects nothing on stdout, exactly `console` on stderr and a normal exit
// with `exitCode`; `label` names the case in any failure.
void expectRun(const Run& run, std::string_view console, int exitCode, std::string_view label);

// `bytes` with each CR LF as LF: the Windows C runtime writes a text
// stream's LF as CR LF, so a program's own printed lines are compared
// without it.
std::string withLfLineEnds(std::string_view bytes);

// The usage text every bad call is answered with.
inline constexpr std::string_view Usage =
    "Program must be run with the following arguments: "
    "<INPUT-FILE> <OUTPUT-FILE> <ANSWER-FILE> [<Result_File> [-kvaro]]";

// The result file, in each form, of output "NO" against the answer "YES".
inline const std::string WrongPlain =
    ".Quivrel Result Number = 1\r\n.Result name (optional) = wrong answer \r\n"
    ".Check Comments = Wrong response: NO <> YES\r\n";
inline const std::string WrongXml =
    "<result outcome = \"wrong-answer\">Wrong response: NO &lt;> YES</result>\r\n";

}  // namespace e2e

#endif  // TESTS_E2E_E2E_SUPPORT_H_
