// A result file that a POSIX limit (RLIMIT_FSIZE) keeps from growing.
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

}  // namespace
}  // namespace e2e
