// The cms protocol on the fake platform: each verdict, score and team message
// a checker ends with, against a standard output that takes the outcome or
// refuses it, and what leaves the run: the outcome, the two lines on
// standard error and the exit code. No file is ever written.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "checklib/checklib.h"
#include "tests/support/fake_platform.h"
#include "tests/support/protocol_run.h"
#include "tests/support/run_to_exit.h"

namespace checklib {
namespace {

using fake::Ending;

const Ending accepted = fake::endWith(ResultCode::Ok);
const Ending wrong = fake::endWith(ResultCode::WrongAnswer);
const Ending malformed = fake::endWith(ResultCode::PresentationError);
const Ending fail = fake::endWith(ResultCode::Fail);
const Ending acceptedWithTeam = fake::endWith(ResultCode::Ok, std::nullopt, "Look at line 2");
const Ending wrongWithTeam = fake::endWith(ResultCode::WrongAnswer, std::nullopt, "Look at line 2");
const Ending failWithTeam = fake::endWith(ResultCode::Fail, std::nullopt, "Look at line 2");
const Ending half = fake::endWith(ResultCode::Ok, 0.5);
const Ending halfWithTeam = fake::endWith(ResultCode::Ok, 0.5, "Look at line 2");
const Ending none = fake::endWith(ResultCode::Ok, 0.0);
const Ending whole = fake::endWith(ResultCode::Ok, 1.0);

TEST(CmsTest, EachEndingAgainstEachStandardOutput) {
  struct Case {
    const char* name;
    Ending ending;
    std::string output;  // the contestant's output file
    bool outcomeRefused;
    int exitCode;
    std::string outcome;
    std::string console;
  };
  const Case cases[] = {
      {"accepted", accepted, "", false, 0, "1.0\n", "<utf8>translate:success\nADMIN_MESSAGE: ok fine\n"},
      {"wrong answer", wrong, "", false, 0, "0.0\n", "<utf8>translate:wrong\nADMIN_MESSAGE: wrong answer fine\n"},
      {"presentation error", malformed, "", false, 0, "0.0\n",
       "<utf8>translate:wrong\nADMIN_MESSAGE: wrong output format fine\n"},
      // Data left is told where it is, to the judges and to the contestant.
      {"accepted with data left", accepted, "x", false, 0, "0.0\n",
       "<utf8>Extra data in the output: line 1, \"x\"\nADMIN_MESSAGE: wrong output format Extra data in the output: "
       "line 1, \"x\"\n"},
      {"a team message gives way to the data left", acceptedWithTeam, " \n2 3", false, 0, "0.0\n",
       "<utf8>Extra data in the output: line 2, \"2\"\nADMIN_MESSAGE: wrong output format Extra data in the output: "
       "line 2, \"2\"\n"},
      {"fail is a failed evaluation", fail, "", false, 1, "", "<utf8>FAIL fine\n"},
      {"team message instead of CMS's text", acceptedWithTeam, "", false, 0, "1.0\n",
       "<utf8>Look at line 2\nADMIN_MESSAGE: ok fine\n"},
      {"team message on a wrong answer", wrongWithTeam, "", false, 0, "0.0\n",
       "<utf8>Look at line 2\nADMIN_MESSAGE: wrong answer fine\n"},
      {"no team message beside a fail", failWithTeam, "", false, 1, "", "<utf8>FAIL fine\n"},
      {"partial score", half, "", false, 0, "0.5\n", "<utf8>translate:partial\nADMIN_MESSAGE: ok fine\n"},
      {"partial score and team message", halfWithTeam, "", false, 0, "0.5\n",
       "<utf8>Look at line 2\nADMIN_MESSAGE: ok fine\n"},
      {"score 1", whole, "", false, 0, "1.0\n", "<utf8>translate:success\nADMIN_MESSAGE: ok fine\n"},
      {"score 0", none, "", false, 0, "0.0\n", "<utf8>translate:wrong\nADMIN_MESSAGE: wrong answer fine\n"},
      {"a partial score with data left", half, "7", false, 0, "0.0\n",
       "<utf8>Extra data in the output: line 1, \"7\"\nADMIN_MESSAGE: wrong output format Extra data in the output: "
       "line 1, \"7\"\n"},
      {"a partial score's team message gives way to the data left", halfWithTeam, "7", false, 0, "0.0\n",
       "<utf8>Extra data in the output: line 1, \"7\"\nADMIN_MESSAGE: wrong output format Extra data in the output: "
       "line 1, \"7\"\n"},
      // An outcome that cannot be given is a failed evaluation, for CMS to
      // run again.
      {"accepted, outcome refused", accepted, "", true, 1, "", "<utf8>FAIL Can not write to standard output\n"},
      {"partial score, outcome refused", halfWithTeam, "", true, 1, "",
       "<utf8>FAIL Can not write to standard output\n"},
      {"fail, outcome refused", fail, "", true, 1, "", "<utf8>FAIL fine\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fake::FakePlatform fake;
    fake.addFile("in", "");
    fake.addFile("ans", "");
    fake.addFile("out", c.output);
    fake.setArguments({"in", "ans", "out"});
    if (c.outcomeRefused) fake.failStandardOutput();
    const fake::Outcome outcome = fake::runToExit(fake, [&] { fake::runChecker(c.ending); });
    EXPECT_EQ(c.exitCode, outcome.exitCode);
    EXPECT_EQ(c.outcome, outcome.standardOutput);
    EXPECT_EQ(c.console, outcome.console);
    EXPECT_TRUE(outcome.written.empty());
    EXPECT_EQ("", outcome.protocolErrors);
    // Both standard streams are the protocol's before anything is written.
    EXPECT_EQ("nowhere", outcome.keptStandardStreams);
  }
}

// A verdict the library decides is not the one the checker's team message
// was given for: the contestant sees CMS's text for it instead.
TEST(CmsTest, ATeamMessageGoesOnlyWithTheCheckersOwnVerdict) {
  const struct {
    const char* name;
    std::string output;
    std::string console;
  } cases[] = {
      {"the checker's wrong answer", "5", "<utf8>Look at line 2\nADMIN_MESSAGE: wrong answer mine\n"},
      {"a malformed integer", "x", "<utf8>translate:wrong\nADMIN_MESSAGE: wrong output format line 1: expected an "
                                   "integer, found \"x\"\n"},
      {"an integer out of range", "12", "<utf8>translate:wrong\nADMIN_MESSAGE: wrong answer line 1: integer 12 is "
                                        "out of range [0, 9]\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fake::FakePlatform fake;
    fake.addFile("in", "");
    fake.addFile("ans", "");
    fake.addFile("out", c.output);
    fake.setArguments({"in", "ans", "out"});
    const fake::Outcome outcome = fake::runToExit(fake, [] {
      startUp();
      teamMessage("Look at line 2");
      outputFile.readInt(0, 9);
      finish(ResultCode::WrongAnswer, "mine");
    });
    EXPECT_EQ(0, outcome.exitCode);
    EXPECT_EQ("0.0\n", outcome.standardOutput);
    EXPECT_EQ(c.console, outcome.console);
  }
}

TEST(CmsTest, StandardStreamsThatCannotBeKeptAreAFailedEvaluation) {
  fake::FakePlatform fake;
  fake.addFile("in", "");
  fake.addFile("ans", "");
  fake.addFile("out", "");
  fake.setArguments({"in", "ans", "out"});
  fake.failKeepStandardStreams();
  const fake::Outcome outcome = fake::runToExit(fake, [] { fake::runChecker(accepted); });
  EXPECT_EQ(1, outcome.exitCode);
  EXPECT_EQ("", outcome.standardOutput);
  EXPECT_EQ("<utf8>FAIL Can not keep the standard output and standard error for the verdict\n", outcome.console);
}

TEST(CmsTest, TheContestantsOutputIsTheThirdArgumentAndTheTaskTypeIsTaken) {
  const struct {
    std::vector<std::string> call;
    int exitCode;
    std::string outcome;
    std::string console;
  } cases[] = {
      {{"in", "ans", "out"}, 0, "0.0\n", "<utf8>translate:wrong\nADMIN_MESSAGE: wrong answer contestant\n"},
      {{"in", "ans", "out", "Batch"}, 0, "0.0\n", "<utf8>translate:wrong\nADMIN_MESSAGE: wrong answer contestant\n"},
      {{"in", "ans"}, 1, "",
       "<utf8>FAIL Program must be run with the following arguments: "
       "<input> <correct_output> <user_output> [<task_type>]\n"},
      {{"in", "ans", "out", "Batch", "more"}, 1, "",
       "<utf8>FAIL Program must be run with the following arguments: "
       "<input> <correct_output> <user_output> [<task_type>]\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.call.size());
    fake::FakePlatform fake;
    fake.addFile("in", "");
    fake.addFile("ans", "jury");
    fake.addFile("out", "contestant");
    fake.setArguments(c.call);
    const fake::Outcome outcome = fake::runToExit(fake, [] {
      startUp();
      // The word of the contestant's output, which must be the third file.
      finish(ResultCode::WrongAnswer, outputFile.readWord());
    });
    EXPECT_EQ(c.exitCode, outcome.exitCode);
    EXPECT_EQ(c.outcome, outcome.standardOutput);
    EXPECT_EQ(c.console, outcome.console);
  }
}

}  // namespace
}  // namespace checklib
