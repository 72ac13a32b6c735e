// What reaches the contestant and the judge beside a verdict, end to end in
// each protocol: the team message of the partial-score example beside the
// verdicts it gives and those the library turns them into, and the writes a
// checker makes to the standard streams itself, which never become the
// protocol's outcome or message.
#include <filesystem>
#include <map>
#include <string>

#include "gtest/gtest.h"
#include "tests/e2e/e2e_support.h"

namespace e2e {
namespace {

using Files = std::map<std::string, std::string>;

Files feedbackFiles(const Sandbox& dir) {
  Files files;
  for (const auto& entry : std::filesystem::directory_iterator(dir.fullPath("feedback"))) {
    const std::string name = entry.path().filename().string();
    files[name] = dir.read("feedback/" + name).value_or("<not a file>");
  }
  return files;
}

// The partial-score example's test: four numbers, the jury's 1 2 3 4.
struct PartialCase {
  const char* label;
  std::string answer;
  std::string output;
  int kattisExit;
  Files kattisFeedback;
  int cmsExit;
  std::string cmsOut;
  std::string cmsErr;
  int classicExit;
  std::string classicConsole;
};

const std::string AllRight = "4 of 4 numbers are right";

const PartialCase partialCases[] = {
    {"all right", "1 2 3 4\n", "1 2 3 4\n", 42,
     {{"judgemessage.txt", "ok 4 of 4 right\n"}, {"teammessage.txt", AllRight + "\n"}, {"score.txt", "1.0\n"}}, 0,
     "1.0\n", AllRight + "\nADMIN_MESSAGE: ok 4 of 4 right\n", 0, "ok 4 of 4 right \n"},
    {"a partial score", "1 2 3 4\n", "1 2 0 4\n", 42,
     {{"judgemessage.txt", "ok 3 of 4 right; number 3: 0 <> 3\n"},
      {"teammessage.txt", "3 of 4 numbers are right\n"},
      {"score.txt", "0.75\n"}},
     0, "0.75\n", "3 of 4 numbers are right\nADMIN_MESSAGE: ok 3 of 4 right; number 3: 0 <> 3\n", 1,
     "wrong answer Score 0.75: 3 of 4 right; number 3: 0 <> 3 \n"},
    // The library turns the accept into a presentation error: the team
    // message, given for the accept, would tell the contestant all is right.
    {"all right and a number left over", "1 2 3 4\n", "1 2 3 4 5\n", 43,
     {{"judgemessage.txt", "wrong output format Extra data in the output: line 1, \"5\"\n"},
      {"teammessage.txt", "Extra data in the output: line 1, \"5\"\n"}},
     0, "0.0\n",
     "Extra data in the output: line 1, \"5\"\nADMIN_MESSAGE: wrong output format Extra data in the output: line 1, "
     "\"5\"\n",
     2, "wrong output format Extra information in output file \n"},
    // The score is checked against the output as an accept is.
    {"a partial score and data left", "1 2 3 4\n", "1 2 0 4\n\n  x7\n", 43,
     {{"judgemessage.txt", "wrong output format Extra data in the output: line 3, \"x7\"\n"},
      {"teammessage.txt", "Extra data in the output: line 3, \"x7\"\n"}},
     0, "0.0\n",
     "Extra data in the output: line 3, \"x7\"\nADMIN_MESSAGE: wrong output format Extra data in the output: line 3, "
     "\"x7\"\n",
     2, "wrong output format Extra information in output file \n"},
    {"none right", "1 2 3 4\n", "5 6 7 8\n", 43,
     {{"judgemessage.txt", "wrong answer 0 of 4 right; number 1: 5 <> 1\n"},
      {"teammessage.txt", "0 of 4 numbers are right\n"}},
     0, "0.0\n", "0 of 4 numbers are right\nADMIN_MESSAGE: wrong answer 0 of 4 right; number 1: 5 <> 1\n", 1,
     "wrong answer 0 of 4 right; number 1: 5 <> 1 \n"},
};

TEST(TeamMessageTest, ThePartialExampleTellsTheContestantOnlyWhatTheVerdictIs) {
  for (const PartialCase& c : partialCases) {
    {
      Sandbox dir;
      dir.write("in.txt", "4\n");
      dir.write("ans.txt", c.answer);
      dir.write("out.txt", c.output);
      dir.makeDir("feedback");
      Launch launch;
      launch.program = PARTIAL_CHECKER_KATTIS_BINARY;
      launch.args = {"in.txt", "ans.txt", "feedback"};
      launch.standardInput = "out.txt";
      const e2e::Run run = runChecker(dir, launch);
      EXPECT_EQ(c.kattisExit, run.exitCode) << "kattis, " << c.label;
      EXPECT_EQ(c.kattisFeedback, feedbackFiles(dir)) << "kattis, " << c.label;
    }
    {
      Sandbox dir;
      dir.write("in.txt", "4\n");
      dir.write("ans.txt", c.answer);
      dir.write("out.txt", c.output);
      Launch launch;
      launch.program = PARTIAL_CHECKER_CMS_BINARY;
      launch.args = {"in.txt", "ans.txt", "out.txt"};
      const e2e::Run run = runChecker(dir, launch);
      EXPECT_EQ(c.cmsExit, run.exitCode) << "cms, " << c.label;
      EXPECT_EQ(c.cmsOut, run.out) << "cms, " << c.label;
      EXPECT_EQ(c.cmsErr, run.err) << "cms, " << c.label;
    }
    {
      // The classic judges have no channel for a team message: it is dropped.
      Sandbox dir;
      dir.write("in.txt", "4\n");
      dir.write("ans.txt", c.answer);
      dir.write("out.txt", c.output);
      Launch launch;
      launch.program = PARTIAL_CHECKER_CLASSIC_BINARY;
      launch.args = {"in.txt", "out.txt", "ans.txt"};
      expectRun(runChecker(dir, launch), c.classicConsole, c.classicExit, std::string("classic, ") + c.label);
    }
  }
}

// A jury answer that ends midway is a Fail: no team message stands beside
// it (kattis), and CMS, told the evaluation failed, shows its own text.
TEST(TeamMessageTest, AFailMidwayLeavesNoTeamMessage) {
  {
    Sandbox dir;
    dir.write("in.txt", "4\n");
    dir.write("ans.txt", "1 2\n");
    dir.write("out.txt", "1 2 3 4\n");
    dir.makeDir("feedback");
    Launch launch;
    launch.program = PARTIAL_CHECKER_KATTIS_BINARY;
    launch.args = {"in.txt", "ans.txt", "feedback"};
    launch.standardInput = "out.txt";
    const e2e::Run run = runChecker(dir, launch);
    EXPECT_EQ(1, run.exitCode);
    const Files files = feedbackFiles(dir);
    ASSERT_EQ(1u, files.size());
    EXPECT_TRUE(files.begin()->second.starts_with("FAIL ")) << files.begin()->second;
    EXPECT_TRUE(files.begin()->second.ends_with(" (ans.txt)\n")) << files.begin()->second;
  }
  {
    Sandbox dir;
    dir.write("in.txt", "4\n");
    dir.write("ans.txt", "1 2\n");
    dir.write("out.txt", "1 2 3 4\n");
    Launch launch;
    launch.program = PARTIAL_CHECKER_CMS_BINARY;
    launch.args = {"in.txt", "ans.txt", "out.txt"};
    const e2e::Run run = runChecker(dir, launch);
    EXPECT_EQ(1, run.exitCode);
    EXPECT_EQ("", run.out);
    EXPECT_TRUE(run.err.starts_with("FAIL ")) << run.err;
    EXPECT_EQ(std::string::npos, run.err.find("ADMIN_MESSAGE")) << run.err;
  }
}

// The checker prints "debug ..." on both standard streams, flushed and not.
TEST(StandardStreamsTest, ACmsCheckersOwnWritesGoNowhere) {
  const struct {
    const char* mode;
    int exitCode;
    std::string out;
    std::string err;
  } cases[] = {
      {"ok", 0, "1.0\n", "team\nADMIN_MESSAGE: ok fine\n"},
      {"score", 0, "0.5\n", "team\nADMIN_MESSAGE: ok half\n"},
      {"fail", 1, "", "FAIL jury\n"},
  };
  for (const auto& c : cases) {
    Sandbox dir;
    dir.write("in.txt", c.mode);
    dir.write("ans.txt", "");
    dir.write("out.txt", "");
    Launch launch;
    launch.program = NOISY_CHECKER_CMS_BINARY;
    launch.args = {"in.txt", "ans.txt", "out.txt"};
    const e2e::Run run = runChecker(dir, launch);
    EXPECT_EQ(c.exitCode, run.exitCode) << c.mode;
    EXPECT_EQ(c.out, run.out) << c.mode;
    EXPECT_EQ(c.err, run.err) << c.mode;
  }
}

// Under kattis the verdict is in the feedback files, and the streams stay the
// checker's; in the classic protocol too, the console line coming last.
TEST(StandardStreamsTest, KattisAndClassicCheckersKeepTheirOwnWrites) {
  const std::string printed = "debug printf\ndebug cout\n";
  const std::string logged = "debug stderr\ndebug cerr\n";
  {
    Sandbox dir;
    dir.write("in.txt", "ok");
    dir.write("ans.txt", "");
    dir.write("out.txt", "");
    dir.makeDir("feedback");
    Launch launch;
    launch.program = NOISY_CHECKER_KATTIS_BINARY;
    launch.args = {"in.txt", "ans.txt", "feedback"};
    launch.standardInput = "out.txt";
    const e2e::Run run = runChecker(dir, launch);
    EXPECT_EQ(42, run.exitCode);
    EXPECT_EQ(printed + "debug printf, never flushed\n", withLfLineEnds(run.out));
    EXPECT_EQ(logged + "ok fine \n", withLfLineEnds(run.err));
    EXPECT_EQ((Files{{"judgemessage.txt", "ok fine\n"}, {"teammessage.txt", "team\n"}}), feedbackFiles(dir));
  }
  {
    Sandbox dir;
    dir.write("in.txt", "ok");
    dir.write("ans.txt", "");
    dir.write("out.txt", "");
    Launch launch;
    launch.program = NOISY_CHECKER_CLASSIC_BINARY;
    launch.args = {"in.txt", "out.txt", "ans.txt"};
    const e2e::Run run = runChecker(dir, launch);
    EXPECT_EQ(0, run.exitCode);
    EXPECT_EQ(printed + "debug printf, never flushed\n", withLfLineEnds(run.out));
    EXPECT_EQ(logged + "ok fine \n", withLfLineEnds(run.err));
  }
}

}  // namespace
}  // namespace e2e
