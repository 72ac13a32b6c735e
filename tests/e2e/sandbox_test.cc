// The conditions a judge's sandbox creates around the checker: standard
// descriptors closed, a console whose reader is gone, a file-size limit, a
// result directory that takes no new files, FIFOs and devices as inputs, and
// names past the system's limits. Each must end with the verdict's exit code,
// never by a signal.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gtest/gtest.h"
#include "tests/e2e/e2e_support.h"

namespace e2e {
namespace {

struct File {
  std::string name;
  std::string bytes;
};

const std::string FailPlain =
    ".Quivrel Result Number = 3\r\n.Result name (optional) = FAIL \r\n"
    ".Check Comments = Can not write to Result file\r\n";
const std::string JuryLineTooLong(256, 'Y');

void writeFiles(const Sandbox& dir, const std::vector<File>& files) {
  for (const File& f : files) dir.write(f.name, f.bytes);
}

// The bytes of a file, or "<none>" when there is no regular file there.
std::string contents(const Sandbox& dir, const std::string& name) { return dir.read(name).value_or("<none>"); }

TEST(SandboxTest, ClosedStandardDescriptors) {
  // With descriptors 0 to 2 closed the checker's own files take those
  // numbers; the console line, written at the end to descriptor 2, must land
  // in none of them.
  const struct {
    const char* name;
    std::vector<int> closed;
    std::vector<File> files;
    std::vector<std::string> args;
    int exitCode;
    std::string result;  // res.txt
  } cases[] = {
      {"all three closed, no result file",
       {0, 1, 2},
       {{"in.txt", "1\r\n"}, {"out.txt", "NO\r\n"}, {"ans.txt", "YES\r\n"}},
       {"in.txt", "out.txt", "ans.txt"},
       1,
       "<none>"},
      {"all three closed, result file",
       {0, 1, 2},
       {{"in.txt", "1\r\n"}, {"out.txt", "NO\r\n"}, {"ans.txt", "YES\r\n"}},
       {"in.txt", "out.txt", "ans.txt", "res.txt"},
       0,
       WrongPlain},
      // A Fail ends with the streams still open, the answer file on 2.
      {"all three closed, jury fails, XML",
       {0, 1, 2},
       {{"in.txt", "1\r\n"}, {"out.txt", "YES\r\n"}, {"ans.txt", JuryLineTooLong}},
       {"in.txt", "out.txt", "ans.txt", "res.txt", "-kvaro"},
       3,
       "<result outcome = \"fail\">Line too long (ans.txt)</result>\r\n"},
      // Nothing else is open, so the result file itself is descriptor 2.
      {"standard error closed, result file takes its number",
       {2},
       {{"ans.txt", "YES\r\n"}},
       {"none.txt", "none.txt", "ans.txt", "res.txt"},
       0,
       ".Quivrel Result Number = 2\r\n.Result name (optional) = wrong output format \r\n"
       ".Check Comments = File not found none.txt\r\n"},
      {"standard output closed",
       {1},
       {{"in.txt", "1\r\n"}, {"out.txt", "NO\r\n"}, {"ans.txt", "YES\r\n"}},
       {"in.txt", "out.txt", "ans.txt", "res.txt", "-KVARO"},
       0,
       WrongXml},
  };
  for (const auto& c : cases) {
    Sandbox dir;
    writeFiles(dir, c.files);
    Launch launch;
    launch.args = c.args;
    launch.closedDescriptors = c.closed;
    const e2e::Run run = runChecker(dir, launch);
    EXPECT_EQ(run.status(), "exit " + std::to_string(c.exitCode)) << c.name;
    EXPECT_EQ(contents(dir, "res.txt"), c.result) << c.name;
    for (const File& f : c.files) EXPECT_EQ(contents(dir, f.name), f.bytes) << c.name << ": " << f.name;
  }
}

TEST(SandboxTest, ConsoleReaderGone) {
  const struct {
    const char* name;
    std::string answer;
    std::vector<std::string> extra;
    int exitCode;
    std::string result;
  } cases[] = {
      {"jury fails", JuryLineTooLong, {}, 3, "<none>"},
      {"jury fails, result file", JuryLineTooLong, {"res.txt"}, 3,
       ".Quivrel Result Number = 3\r\n.Result name (optional) = FAIL \r\n"
       ".Check Comments = Line too long (ans.txt)\r\n"},
      {"accepted, XML result file", "NO\r\n", {"res.txt", "-kvaro"}, 0,
       "<result outcome = \"accepted\">Ok</result>\r\n"},
      {"result file cannot be written", "NO\r\n", {"nodir/res.txt"}, 3, "<none>"},
  };
  for (const auto& c : cases) {
    Sandbox dir;
    writeFiles(dir, {{"in.txt", ""}, {"out.txt", "NO\r\n"}, {"ans.txt", c.answer}});
    Launch launch;
    launch.args = {"in.txt", "out.txt", "ans.txt"};
    launch.args.insert(launch.args.end(), c.extra.begin(), c.extra.end());
    launch.console = Console::ClosedPipe;
    expectRun(runChecker(dir, launch), "", c.exitCode, c.name);
    EXPECT_EQ(contents(dir, "res.txt"), c.result) << c.name;
  }
}

TEST(SandboxTest, FileSizeLimitCutsTheResultFile) {
  const struct {
    const char* name;
    unsigned long limit;
    std::vector<std::string> extra;
    int exitCode;
    std::string result;
  } cases[] = {
      {"room for the whole report", WrongPlain.size(), {"res.txt"}, 0, WrongPlain},
      {"room for the whole XML report", WrongXml.size(), {"res.txt", "-kvaro"}, 0, WrongXml},
      // Both attempts stop at the limit; the second one's start stays.
      {"one byte short", WrongPlain.size() - 1, {"res.txt"}, 3, FailPlain.substr(0, WrongPlain.size() - 1)},
      {"ten bytes", 10, {"res.txt"}, 3, ".Quivrel R"},
      {"ten bytes, XML", 10, {"res.txt", "-kvaro"}, 3, "<result ou"},
  };
  for (const auto& c : cases) {
    Sandbox dir;
    writeFiles(dir, {{"in.txt", ""}, {"out.txt", "NO\r\n"}, {"ans.txt", "YES\r\n"}});
    Launch launch;
    launch.args = {"in.txt", "out.txt", "ans.txt"};
    launch.args.insert(launch.args.end(), c.extra.begin(), c.extra.end());
    launch.fileSizeLimit = c.limit;
    expectRun(runChecker(dir, launch), "\n", c.exitCode, c.name);
    EXPECT_EQ(contents(dir, "res.txt"), c.result) << c.name;
  }
}

// Standard error redirected to a file under the same limit: the console line
// is refused, and the exit code must still carry the verdict.
TEST(SandboxTest, FileSizeLimitRefusesAConsoleFile) {
  const struct {
    const char* name;
    unsigned long limit;
    std::string console;
  } cases[] = {
      {"no room at all", 0, ""},
      {"room for part of the line", 6, "wrong "},
      {"room for the line", 100, "wrong answer Wrong response: NO <> YES \n"},
  };
  for (const auto& c : cases) {
    Sandbox dir;
    writeFiles(dir, {{"in.txt", ""}, {"out.txt", "NO\r\n"}, {"ans.txt", "YES\r\n"}});
    Launch launch;
    launch.args = {"in.txt", "out.txt", "ans.txt"};
    launch.console = Console::File;
    launch.fileSizeLimit = c.limit;
    expectRun(runChecker(dir, launch), c.console, 1, c.name);
  }
}

TEST(SandboxTest, ResultDirectoryThatTakesNoNewFiles) {
  // Run unprivileged: root would write into any directory.
  const struct {
    const char* name;
    std::string answer;
    std::vector<std::string> extra;
    std::optional<std::string> existing;  // a writable locked/res.txt before the run
    std::string console;
    int exitCode;
    std::string result;
  } cases[] = {
      {"plain", "YES\r\n", {"locked/res.txt"}, std::nullopt, "\n", 3, "<none>"},
      {"XML", "YES\r\n", {"locked/res.txt", "-kvaro"}, std::nullopt, "\n", 3, "<none>"},
      {"jury fails", JuryLineTooLong, {"locked/res.txt"}, std::nullopt, "\n", 3, "<none>"},
      {"no result file, the verdict stands", "YES\r\n", {}, std::nullopt, "wrong answer Wrong response: NO <> YES \n",
       1, "<none>"},
      // An existing file is truncated, which needs no new entry.
      {"existing writable file", "YES\r\n", {"locked/res.txt"}, std::string(300, 'x'), "\n", 0, WrongPlain},
  };
  for (const auto& c : cases) {
    Sandbox dir;
    writeFiles(dir, {{"in.txt", ""}, {"out.txt", "NO\r\n"}, {"ans.txt", c.answer}});
    dir.makeDir("locked");
    if (c.existing) {
      dir.write("locked/res.txt", *c.existing);
      dir.setMode("locked/res.txt", 0666);
    }
    for (const char* name : {"in.txt", "out.txt", "ans.txt"}) dir.setMode(name, 0644);
    dir.setMode(".", 0755);
    dir.setMode("locked", 0555);
    Launch launch;
    launch.args = {"in.txt", "out.txt", "ans.txt"};
    launch.args.insert(launch.args.end(), c.extra.begin(), c.extra.end());
    launch.unprivileged = true;
    expectRun(runChecker(dir, launch), c.console, c.exitCode, c.name);
    EXPECT_EQ(contents(dir, "locked/res.txt"), c.result) << c.name;
    dir.setMode("locked", 0755);
  }
}

// Feeds bytes into a FIFO from a child process, which waits in open() until
// the checker opens the FIFO for reading.
class FifoFeeder {
 public:
  FifoFeeder(const std::string& path, const std::string& bytes) : path_(path), pid_(fork()) {
    if (pid_ == 0) {
      const int fd = open(path_.c_str(), O_WRONLY);
      if (fd < 0) _exit(1);
      std::size_t done = 0;
      while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) _exit(1);
        done += static_cast<std::size_t>(n);
      }
      _exit(0);
    }
  }
  ~FifoFeeder() {
    // A writer still waiting for a reader is let go: its open returns, and
    // its write then fails on the reader closed at once.
    const int fd = open(path_.c_str(), O_RDONLY | O_NONBLOCK);
    if (fd >= 0) close(fd);
    int status = 0;
    if (pid_ > 0) waitpid(pid_, &status, 0);
  }
  FifoFeeder(const FifoFeeder&) = delete;
  FifoFeeder& operator=(const FifoFeeder&) = delete;

 private:
  const std::string path_;
  const pid_t pid_;
};

TEST(SandboxTest, FifosAndCharacterDevicesAsFiles) {
  const struct {
    const char* name;
    std::vector<std::string> args;
    std::vector<File> fifos;  // made, then fed these bytes
    std::string console;
    int exitCode;
  } cases[] = {
      {"contestant output from a FIFO", {"in.txt", "fifo", "ans.txt"}, {{"fifo", "yes\r\n"}}, "ok Ok \n", 0},
      {"jury answer from a FIFO", {"in.txt", "out.txt", "fifo"}, {{"fifo", "\r\nYES\r\n"}}, "ok Ok \n", 0},
      // The test input is opened and its first buffer read, nothing more is
      // asked of it, and what it holds does not change the verdict.
      {"test input from a FIFO", {"fifo", "out.txt", "ans.txt"}, {{"fifo", std::string(5000, '1')}}, "ok Ok \n",
       0},
      {"contestant output is /dev/null", {"in.txt", "/dev/null", "ans.txt"}, {},
       "wrong output format Unknown response:  \n", 2},
      {"jury answer is /dev/null", {"in.txt", "out.txt", "/dev/null"}, {}, "wrong output format Extra data in file \n",
       2},
      // Endless NUL bytes: a line that never ends is too long.
      {"contestant output is /dev/zero", {"in.txt", "/dev/zero", "ans.txt"}, {},
       "wrong output format Line too long \n", 2},
      {"jury answer is /dev/zero", {"in.txt", "out.txt", "/dev/zero"}, {}, "FAIL Line too long (/dev/zero) \n", 3},
      {"test input is /dev/zero", {"/dev/zero", "out.txt", "ans.txt"}, {}, "ok Ok \n", 0},
      {"result file is /dev/null", {"in.txt", "out.txt", "ans.txt", "/dev/null"}, {}, "\n", 0},
  };
  for (const auto& c : cases) {
    Sandbox dir;
    writeFiles(dir, {{"in.txt", "1\r\n"}, {"out.txt", "YES\r\n"}, {"ans.txt", "YES\r\n"}});
    std::vector<std::unique_ptr<FifoFeeder>> feeders;
    for (const File& f : c.fifos) {
      dir.makeFifo(f.name);
      feeders.push_back(std::make_unique<FifoFeeder>(dir.fullPath(f.name), f.bytes));
    }
    Launch launch;
    launch.args = c.args;
    expectRun(runChecker(dir, launch), c.console, c.exitCode, c.name);
  }
}

std::string repeat(std::string_view piece, std::size_t times) {
  std::string out;
  for (std::size_t i = 0; i < times; ++i) out += piece;
  return out;
}

TEST(SandboxTest, NamesPastTheSystemLimits) {
  // A name component over 255 bytes cannot exist; a path of 4096 bytes or
  // more cannot be opened. Names just inside the path limit are used whole.
  const std::string longComponent(300, 'o');
  const std::string outAtPathLimit = repeat("./", 2044) + "out.txt";   // 4095 bytes
  const std::string ansAtPathLimit = repeat("./", 2044) + "ans.txt";   // 4095 bytes
  const std::string outPastPathLimit = repeat("./", 2044) + "/out.txt";  // 4096 bytes
  const std::string resPastPathLimit = repeat("./", 2500) + "res.txt";
  const struct {
    const char* name;
    std::vector<std::string> args;
    std::string console;
    int exitCode;
  } cases[] = {
      {"contestant output, component over 255 bytes", {"in.txt", longComponent, "ans.txt"},
       "wrong output format File not found " + std::string(240, 'o') + "\n", 2},
      {"jury answer, component over 255 bytes, is a Fail", {"in.txt", "out.txt", longComponent},
       "FAIL Read error" + std::string(245, 'o') + "\n", 3},
      {"result file, component over 255 bytes", {"in.txt", "out.txt", "ans.txt", longComponent}, "\n", 3},
      {"contestant output, 4095 bytes", {"in.txt", outAtPathLimit, "ans.txt"}, "ok Ok \n", 0},
      {"jury answer, 4095 bytes", {"in.txt", "out.txt", ansAtPathLimit}, "ok Ok \n", 0},
      {"contestant output, 4096 bytes", {"in.txt", outPastPathLimit, "ans.txt"},
       "wrong output format File not found " + repeat("./", 120) + "\n", 2},
      {"result file past the path limit", {"in.txt", "out.txt", "ans.txt", resPastPathLimit, "-kvaro"}, "\n", 3},
  };
  for (const auto& c : cases) {
    Sandbox dir;
    writeFiles(dir, {{"in.txt", ""}, {"out.txt", "YES\r\n"}, {"ans.txt", "YES\r\n"}});
    Launch launch;
    launch.args = c.args;
    expectRun(runChecker(dir, launch), c.console, c.exitCode, c.name);
  }
}

}  // namespace
}  // namespace e2e
