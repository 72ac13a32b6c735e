// Names that only POSIX systems allow in files (a quote, a trailing space),
// used whole. The Windows cases of quoting sit in system_win32_test.cc.
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "tests/e2e/e2e_support.h"

namespace e2e {
namespace {

TEST(CommandLineTest, NamesWithSpacesAndQuotesAreUsedWhole) {
  Sandbox dir;
  dir.write("test input.txt", "");
  dir.write("\"my output\".txt", "NO\r\n");
  dir.write(" jury answer ", "YES\r\n");
  Launch launch;
  launch.args = {"test input.txt", "\"my output\".txt", " jury answer ", "the result.txt"};
  expectRun(runChecker(dir, launch), "\n", 0, "names with spaces");
  EXPECT_EQ(dir.read("the result.txt"), WrongPlain);
}

}  // namespace
}  // namespace e2e
