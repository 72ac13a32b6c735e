// The classic protocol on the fake platform: each verdict, score and team
// message a checker ends with, against each state of the result file, and
// what leaves the run: the console, the result file and the exit code.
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

enum class Result { None, Plain, Xml, Unwritable };

const Ending accepted = fake::endWith(ResultCode::Ok);
const Ending wrong = fake::endWith(ResultCode::WrongAnswer);
const Ending fail = fake::endWith(ResultCode::Fail);
const Ending acceptedWithTeam = fake::endWith(ResultCode::Ok, std::nullopt, "Look at line 2");
const Ending half = fake::endWith(ResultCode::Ok, 0.5);
const Ending halfWithTeam = fake::endWith(ResultCode::Ok, 0.5, "Look at line 2");
const Ending none = fake::endWith(ResultCode::Ok, 0.0);
const Ending whole = fake::endWith(ResultCode::Ok, 1.0);

std::string plain(int number, const std::string& title, const std::string& comment) {
  return ".Quivrel Result Number = " + std::to_string(number) + "\r\n.Result name (optional) = " + title +
         "\r\n.Check Comments = " + comment + "\r\n";
}

TEST(ClassicTest, EachEndingAgainstEachResultFile) {
  struct Case {
    const char* name;
    Ending ending;
    Result result;
    int exitCode;
    std::string console;
    Files files;
  };
  const Case cases[] = {
      {"accepted", accepted, Result::None, 0, "<10>ok <7><7>fine <7>\n<7>", {}},
      {"accepted, plain", accepted, Result::Plain, 0, "\n<7>", {{"res", plain(0, "ok ", "fine")}}},
      {"accepted, xml", accepted, Result::Xml, 0, "\n<7>",
       {{"res", "<result outcome = \"accepted\">fine</result>\r\n"}}},
      {"wrong answer", wrong, Result::None, 1, "<12>wrong answer <7><7>fine <7>\n<7>", {}},
      {"fail", fail, Result::None, 3, "<tone><12>FAIL <7><7>fine <7>\n", {}},
      {"fail, plain", fail, Result::Plain, 3, "<tone>\n", {{"res", plain(3, "FAIL ", "fine")}}},
      // No judge of this protocol takes a team message or a score: the first
      // is left out, a partial score is a wrong answer that says it.
      {"team message left out", acceptedWithTeam, Result::None, 0, "<10>ok <7><7>fine <7>\n<7>", {}},
      {"partial score", half, Result::None, 1, "<12>wrong answer <7><7>Score 0.5: fine <7>\n<7>", {}},
      {"partial score, plain", halfWithTeam, Result::Plain, 0, "\n<7>",
       {{"res", plain(1, "wrong answer ", "Score 0.5: fine")}}},
      {"partial score, xml", half, Result::Xml, 0, "\n<7>",
       {{"res", "<result outcome = \"wrong-answer\">Score 0.5: fine</result>\r\n"}}},
      {"score 1 is accepted", whole, Result::None, 0, "<10>ok <7><7>fine <7>\n<7>", {}},
      {"score 0 is a wrong answer", none, Result::None, 1, "<12>wrong answer <7><7>fine <7>\n<7>", {}},
      {"unwritable result file", half, Result::Unwritable, 3, "<tone>\n", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fake::FakePlatform fake;
    fake.addFile("in", "");
    fake.addFile("out", "");
    fake.addFile("ans", "");
    std::vector<std::string> call = {"in", "out", "ans"};
    if (c.result != Result::None) call.push_back("res");
    if (c.result == Result::Xml) call.push_back("-kvaro");
    if (c.result == Result::Unwritable) fake.failCreate("res");
    fake.setArguments(call);
    const fake::Outcome outcome = fake::runToExit(fake, [&] { fake::runChecker(c.ending); });
    EXPECT_EQ(c.exitCode, outcome.exitCode);
    EXPECT_EQ(c.console, outcome.console);
    EXPECT_EQ(c.files, outcome.files());
    EXPECT_EQ("", outcome.standardOutput);
    EXPECT_EQ("", outcome.protocolErrors);
  }
}

}  // namespace
}  // namespace checklib
