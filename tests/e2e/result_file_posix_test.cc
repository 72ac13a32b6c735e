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
  const struct {
    const char* name;
    Entry entry;
    int exitCode;
    std::string arrived;  // the bytes where the entry leads; "<none>" for no file
  } cases[] = {
      {"a link to a file elsewhere", Entry::LinkToAFile, 0, WrongPlain},
      {"a dangling link", Entry::DanglingLink, 0, WrongPlain},
      {"a FIFO that is read", Entry::FifoRead, 0, WrongPlain},
      {"a FIFO that no one reads", Entry::FifoUnread, 3, "<none>"},
  };
  for (const auto& c : cases) {
    Sandbox dir;
    writeWrongAnswerTest(dir);
    dir.write("elsewhere/target.txt", "an older, longer result file\r\n");
    std::unique_ptr<FifoReader> reader;
    switch (c.entry) {
      case Entry::LinkToAFile:
        ASSERT_EQ(0, symlink(dir.fullPath("elsewhere/target.txt").c_str(), dir.fullPath("res.txt").c_str()));
        break;
      case Entry::DanglingLink:
        ASSERT_EQ(0, symlink(dir.fullPath("elsewhere/new.txt").c_str(), dir.fullPath("res.txt").c_str()));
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
    switch (c.entry) {
      case Entry::LinkToAFile: EXPECT_EQ(c.arrived, dir.read("elsewhere/target.txt").value_or("<none>")) << c.name; break;
      case Entry::DanglingLink: EXPECT_EQ(c.arrived, dir.read("elsewhere/new.txt").value_or("<none>")) << c.name; break;
      case Entry::FifoRead: EXPECT_EQ(c.arrived, reader->take()) << c.name; break;
      case Entry::FifoUnread: EXPECT_EQ(c.arrived, dir.read("res.txt").value_or("<none>")) << c.name; break;
    }
    if (c.entry != Entry::LinkToAFile) {
      EXPECT_EQ("an older, longer result file\r\n", dir.read("elsewhere/target.txt").value_or("<none>")) << c.name;
    }
  }
}

}  // namespace
}  // namespace e2e
