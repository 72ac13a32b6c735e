// The reals example at the edges of the range of doubles, in every protocol:
// near the largest double the comparison once overflowed and accepted any
// output.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/e2e_support.h"

namespace e2e {
namespace {

// Runs three checker binaries over one table of answer and output pairs and expects the same
// verdict from each. Every pair gets a new sandbox per binary, so no run finds files left by
// another. The expected text is built once per pair from verdict and comment; the blocks differ in
// how the files are passed, in the exit code and in where that text is read back.
struct RealsCase {
  std::string answer;
  std::string output;
  bool accepted;
  std::string comment;
};

// The third row's numbers lie about 3.6e308 apart, more than a double can hold. The fourth row's
// differ by about 1.6e294, yet by only some 9e-15 of the answer, so accepting them takes a
// relative tolerance.
const RealsCase realsCases[] = {
    {"1e300\n", "1.7976931348623157e308\n", false, "number 1: 1.7976931348623157e+308 instead of 1e+300"},
    {"1.7976931348623157e308\n", "0\n", false, "number 1: 0 instead of 1.7976931348623157e+308"},
    {"-1.7976931348623157e308\n", "1.7976931348623157e308\n", false,
     "number 1: 1.7976931348623157e+308 instead of -1.7976931348623157e+308"},
    {"1.7976931348623157e308\n", "1.7976931348623e308\n", true, "1 numbers"},
    {"1e-320\n", "-1e-320\n", true, "1 numbers"},
};

// A sandbox with the test of one number, the answer and the output.
void writeTest(const Sandbox& dir, const RealsCase& c) {
  dir.write("in.txt", "1\n");
  dir.write("ans.txt", c.answer);
  dir.write("out.txt", c.output);
}

TEST(RealsCheckerTest, HugeAnswersAgreeOnlyWithinTheTolerance) {
  for (const RealsCase& c : realsCases) {
    const std::string label = c.answer.substr(0, c.answer.size() - 1) + " against " + c.output;
    const std::string verdict = c.accepted ? "ok " : "wrong answer ";
    {
      Sandbox dir;
      writeTest(dir, c);
      Launch launch;
      launch.program = REALS_CHECKER_CLASSIC_BINARY;
      launch.args = {"in.txt", "out.txt", "ans.txt"};
      expectRun(runChecker(dir, launch), verdict + c.comment + " \n", c.accepted ? 0 : 1,
                label + ", classic");
    }
    {
      Sandbox dir;
      writeTest(dir, c);
      dir.makeDir("feedback");
      Launch launch;
      launch.program = REALS_CHECKER_KATTIS_BINARY;
      launch.args = {"in.txt", "ans.txt", "feedback"};
      launch.standardInput = "out.txt";
      expectRun(runChecker(dir, launch), verdict + c.comment + " \n", c.accepted ? 42 : 43,
                label + ", kattis");
      // The message file ends right after the comment, without the space that the console line has
      // before its line end.
      EXPECT_EQ(verdict + c.comment + "\n", dir.read("feedback/judgemessage.txt").value_or("<none>"))
          << label;
    }
    {
      Sandbox dir;
      writeTest(dir, c);
      Launch launch;
      launch.program = REALS_CHECKER_CMS_BINARY;
      launch.args = {"in.txt", "ans.txt", "out.txt"};
      const e2e::Run run = runChecker(dir, launch);
      // The exit code is 0 for a rejected output too; the verdict shows in the score on standard
      // output.
      EXPECT_EQ(0, run.exitCode) << label << ", cms";
      EXPECT_EQ(c.accepted ? "1.0\n" : "0.0\n", run.out) << label << ", cms";
      EXPECT_EQ((c.accepted ? "translate:success" : "translate:wrong") + std::string("\nADMIN_MESSAGE: ") +
                    verdict + c.comment + "\n",
                run.err)
          << label << ", cms";
    }
  }
}

}  // namespace
}  // namespace e2e
