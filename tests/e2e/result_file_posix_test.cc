// A result file that a POSIX limit (RLIMIT_FSIZE) keeps from growing, and
// result files that are links and FIFOs.
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "tests/e2e/e2e_support.h"

namespace e2e {
namespace {

// Past the file-size limit a write fails; it must not kill the checker.
TEST(ResultFileTest, FileSizeLimitGivesFailNotASignal) {
  Sandbox dir;
  writeWrongAnswerTest(dir);
  Launch launch;
  launch.args = {"in.txt", "out.txt", "ans.txt", "res.txt"};
  launch.fileSizeLimit = 0;
  expectRun(runChecker(dir, launch), "\n", 3, "file-size limit 0");
  // Both attempts created the file; neither could put a byte into it.
  EXPECT_EQ(dir.read("res.txt"), "");
}

TEST(ResultFileTest, ALinkIsFollowedAndAFifoWrittenOnlyWhileItIsRead) {
  // The judge names the result file: a link there leads where the judge
  // made it lead, and a FIFO is a pipe the judge reads. One that no one
  // reads cannot be written: a Fail at once, not a run that waits.
  enum class Entry { LinkToAFile, DanglingLink, FifoRead, FifoUnread };
  const std::string older = "an older, longer result file\r\n";
  const struct {
    const char* name;
    Entry entry;
    int exitCode;
    const char* target;   // where the entry leads; for a FIFO, its reader
    std::string arrived;  // the bytes there; "<none>" for no regular file
    std::string kept;     // the bytes of elsewhere/target.txt
  } cases[] = {
      {"a link to a file elsewhere", Entry::LinkToAFile, 0, "elsewhere/target.txt", WrongPlain, WrongPlain},
      {"a dangling link", Entry::DanglingLink, 0, "elsewhere/new.txt", WrongPlain, older},
      {"a FIFO that is read", Entry::FifoRead, 0, "res.txt", WrongPlain, older},
      {"a FIFO that no one reads", Entry::FifoUnread, 3, "res.txt", "<none>", older},
  };
  for (const auto& c : cases) {
    Sandbox dir;
    writeWrongAnswerTest(dir);
    dir.write("elsewhere/target.txt", older);
    std::unique_ptr<FifoReader> reader;
    switch (c.entry) {
      case Entry::LinkToAFile:
      case Entry::DanglingLink:
        ASSERT_EQ(0, symlink(dir.fullPath(c.target).c_str(), dir.fullPath("res.txt").c_str()));
        break;
      case Entry::FifoRead:
        dir.makeFifo("res.txt");
        reader = std::make_unique<FifoReader>(dir, "res.txt");
        break;
      case Entry::FifoUnread: dir.makeFifo("res.txt"); break;
    }
    Launch launch;
    launch.args = {"in.txt", "out.txt", "ans.txt", "res.txt"};
    expectRun(runChecker(dir, launch), "\n", c.exitCode, c.name);
    EXPECT_EQ(c.arrived, reader ? reader->take() : dir.read(c.target).value_or("<none>")) << c.name;
    EXPECT_EQ(c.kept, dir.read("elsewhere/target.txt").value_or("<none>")) << c.name;
  }
}

}  // namespace
}  // namespace e2e
