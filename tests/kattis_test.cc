// The kattis protocol on the fake platform: each verdict, score and team
// message a checker ends with, against each state of the feedback directory,
// and what leaves the run: the console, the feedback files and the exit code.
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

using Files = std::map<std::string, std::string>;
using fake::Ending;

enum class Feedback { Writable, JudgeFails, JudgeFailsOnce, TeamFails, ScoreFails, WithSlash };

const Ending accepted = fake::endWith(ResultCode::Ok);
const Ending wrong = fake::endWith(ResultCode::WrongAnswer);
const Ending malformed = fake::endWith(ResultCode::PresentationError);
const Ending fail = fake::endWith(ResultCode::Fail);
const Ending wrongWithTeam = fake::endWith(ResultCode::WrongAnswer, std::nullopt, "Look at line 2");
const Ending failWithTeam = fake::endWith(ResultCode::Fail, std::nullopt, "Look at line 2");
const Ending half = fake::endWith(ResultCode::Ok, 0.5);
const Ending halfWithTeam = fake::endWith(ResultCode::Ok, 0.5, "Look at line 2");
const Ending none = fake::endWith(ResultCode::Ok, 0.0);
const Ending whole = fake::endWith(ResultCode::Ok, 1.0);

constexpr const char* CannotWrite = "<tone><12>FAIL <7>Can not write to the feedback directory fb \n";

TEST(KattisTest, EachEndingAgainstEachFeedbackDirectory) {
  struct Case {
    const char* name;
    Ending ending;
    std::string output;  // the team's output, on the standard input
    Feedback feedback;
    int exitCode;
    std::string console;
    Files files;
  };
  const Case cases[] = {
      {"accepted", accepted, "", Feedback::Writable, 42, "<10>ok <7>fine \n", {{"fb/judgemessage.txt", "ok fine\n"}}},
      {"accepted, the directory ends in a slash", accepted, "", Feedback::WithSlash, 42, "<10>ok <7>fine \n",
       {{"fb/judgemessage.txt", "ok fine\n"}}},
      {"wrong answer", wrong, "", Feedback::Writable, 43, "<12>wrong answer <7>fine \n",
       {{"fb/judgemessage.txt", "wrong answer fine\n"}}},
      {"presentation error", malformed, "", Feedback::Writable, 43, "<12>wrong output format <7>fine \n",
       {{"fb/judgemessage.txt", "wrong output format fine\n"}}},
      // Data left is told where it is, to the judges and to the team.
      {"accepted with data left", accepted, "x", Feedback::Writable, 43,
       "<11>wrong output format <7>Extra data in the output: line 1, \"x\" \n",
       {{"fb/judgemessage.txt", "wrong output format Extra data in the output: line 1, \"x\"\n"},
        {"fb/teammessage.txt", "Extra data in the output: line 1, \"x\"\n"}}},
      {"fail", fail, "", Feedback::Writable, 1, "<tone><12>FAIL <7>fine \n", {{"fb/judgemessage.txt", "FAIL fine\n"}}},
      {"team message", wrongWithTeam, "", Feedback::Writable, 43, "<12>wrong answer <7>fine \n",
       {{"fb/judgemessage.txt", "wrong answer fine\n"}, {"fb/teammessage.txt", "Look at line 2\n"}}},
      {"team message beside a fail is not written", failWithTeam, "", Feedback::Writable, 1,
       "<tone><12>FAIL <7>fine \n", {{"fb/judgemessage.txt", "FAIL fine\n"}}},
      {"partial score", half, "", Feedback::Writable, 42, "<10>ok <7>fine \n",
       {{"fb/judgemessage.txt", "ok fine\n"}, {"fb/score.txt", "0.5\n"}}},
      {"partial score and team message", halfWithTeam, "", Feedback::Writable, 42, "<10>ok <7>fine \n",
       {{"fb/judgemessage.txt", "ok fine\n"}, {"fb/teammessage.txt", "Look at line 2\n"}, {"fb/score.txt", "0.5\n"}}},
      {"score 1", whole, "", Feedback::Writable, 42, "<10>ok <7>fine \n",
       {{"fb/judgemessage.txt", "ok fine\n"}, {"fb/score.txt", "1.0\n"}}},
      {"score 0 is a wrong answer without score.txt", none, "", Feedback::Writable, 43,
       "<12>wrong answer <7>fine \n", {{"fb/judgemessage.txt", "wrong answer fine\n"}}},
      {"a partial score with data left has no score.txt", half, "7", Feedback::Writable, 43,
       "<11>wrong output format <7>Extra data in the output: line 1, \"7\" \n",
       {{"fb/judgemessage.txt", "wrong output format Extra data in the output: line 1, \"7\"\n"},
        {"fb/teammessage.txt", "Extra data in the output: line 1, \"7\"\n"}}},
      // The team message was given for the score, not for the verdict the
      // library turned it into.
      {"a team message gives way to the data left", halfWithTeam, "1 2\n\n  3 \n", Feedback::Writable, 43,
       "<11>wrong output format <7>Extra data in the output: line 1, \"1\" \n",
       {{"fb/judgemessage.txt", "wrong output format Extra data in the output: line 1, \"1\"\n"},
        {"fb/teammessage.txt", "Extra data in the output: line 1, \"1\"\n"}}},
      // Quoted as a read quotes a contestant's word; only the word, up to
      // the next blank.
      {"data left is quoted", accepted, "a\\\"\x01\xFF b", Feedback::Writable, 43,
       "<11>wrong output format <7>Extra data in the output: line 1, \"a\\\\\"\\x01\\xFF\" \n",
       {{"fb/judgemessage.txt", "wrong output format Extra data in the output: line 1, \"a\\\\\"\\x01\\xFF\"\n"},
        {"fb/teammessage.txt", "Extra data in the output: line 1, \"a\\\\\"\\x01\\xFF\"\n"}}},
      {"data left after blank lines is on its own line", accepted, "\n\n  \t\xC3\xA9t\xC3\xA9 2", Feedback::Writable, 43,
       "<11>wrong output format <7>Extra data in the output: line 3, \"\xC3\xA9t\xC3\xA9\" \n",
       {{"fb/judgemessage.txt", "wrong output format Extra data in the output: line 3, \"\xC3\xA9t\xC3\xA9\"\n"},
        {"fb/teammessage.txt", "Extra data in the output: line 3, \"\xC3\xA9t\xC3\xA9\"\n"}}},
      // The feedback directory refuses a file: a judge error, told wherever
      // it still can be.
      {"judge message cannot be created", accepted, "", Feedback::JudgeFails, 1, CannotWrite, {}},
      {"judge message created at the second attempt", wrong, "", Feedback::JudgeFailsOnce, 1, CannotWrite,
       {{"fb/judgemessage.txt", "FAIL Can not write to the feedback directory fb\n"}}},
      {"team message cannot be created", wrongWithTeam, "", Feedback::TeamFails, 1, CannotWrite,
       {{"fb/judgemessage.txt", "FAIL Can not write to the feedback directory fb\n"}}},
      {"score cannot be created", half, "", Feedback::ScoreFails, 1, CannotWrite,
       {{"fb/judgemessage.txt", "FAIL Can not write to the feedback directory fb\n"}}},
      {"a fail stays on the console whatever its file", fail, "", Feedback::JudgeFails, 1,
       "<tone><12>FAIL <7>fine \n", {}},
      {"a wrong answer ignores a score.txt it does not write", wrong, "", Feedback::ScoreFails, 43,
       "<12>wrong answer <7>fine \n", {{"fb/judgemessage.txt", "wrong answer fine\n"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fake::FakePlatform fake;
    fake.addFile("in", "");
    fake.addFile("ans", "");
    fake.setStandardInput(c.output);
    fake.setArguments({"in", "ans", c.feedback == Feedback::WithSlash ? "fb/" : "fb"});
    switch (c.feedback) {
      case Feedback::JudgeFails: fake.failCreate("fb/judgemessage.txt"); break;
      case Feedback::JudgeFailsOnce: fake.failCreate("fb/judgemessage.txt", 1); break;
      case Feedback::TeamFails: fake.failCreate("fb/teammessage.txt"); break;
      case Feedback::ScoreFails: fake.failCreate("fb/score.txt"); break;
      default: break;
    }
    const fake::Outcome outcome = fake::runToExit(fake, [&] { fake::runChecker(c.ending); });
    EXPECT_EQ(c.exitCode, outcome.exitCode);
    // The run's texts are UTF-8 unless the checker names another encoding.
    EXPECT_EQ("<utf8>" + c.console, outcome.console);
    EXPECT_EQ(c.files, outcome.files());
    EXPECT_EQ("", outcome.standardOutput);
    EXPECT_EQ("", outcome.protocolErrors);
  }
}

TEST(KattisTest, ABadCallIsAJudgeErrorOnTheConsoleAlone) {
  const std::string usage =
      "<tone><12>FAIL <7>Program must be run with the following arguments: "
      "<input> <answer> <feedback_dir> [<argument>...] < <team_output> \n";
  const std::vector<std::string> calls[] = {{}, {"in", "ans"}, {"in", "ans", ""}};
  for (const std::vector<std::string>& call : calls) {
    SCOPED_TRACE(call.size());
    fake::FakePlatform fake;
    fake.addFile("in", "");
    fake.addFile("ans", "");
    fake.setStandardInput("");
    fake.setArguments(call);
    const fake::Outcome outcome = fake::runToExit(fake, [&] { fake::runChecker(accepted); });
    EXPECT_EQ(1, outcome.exitCode);
    EXPECT_EQ("<utf8>" + usage, outcome.console);
    EXPECT_EQ(Files{}, outcome.files());
  }
}

}  // namespace
}  // namespace checklib
