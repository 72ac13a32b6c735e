// The result file in its plain and XML forms, the exit codes that go with a
// named result file, and what happens when the file cannot be written.
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "tests/e2e/e2e_support.h"

namespace e2e {
namespace {

using std::string_literals::operator""s;

// A jury line one byte too long: the way to make the checker fail on its own.
const std::string JuryLineTooLong = "YES" + std::string(253, ' ') + "\r\n";

// One run of the checker and the exact report it must leave. The strings may hold NUL bytes, so
// they are std::string and such literals need the s suffix; a plain literal would end at the first
// NUL.
struct ReportCase {
  const char* name;
  std::string answer;
  std::string output;
  // The switch is matched without regard to case, which the rows check with -kvaro, -KVARO and
  // -KvArO.
  std::vector<std::string> resultArgs;  // the result file name and any switch
  // With a result file named, a wrong answer or a presentation error still exits with 0, since the
  // file carries the verdict; only a Fail gives 3.
  int exitCode;
  std::string result;  // bytes of res.txt
};

TEST(ResultFileTest, WritesVerdictInPlainOrXmlForm) {
  // The cut at 255 bytes counts the checker's own words: "Unknown response: " takes 18 bytes, so
  // 237 of the 240 letters N remain. In XML a lone > stays as it is and is escaped only where it
  // would complete ]]>.
  const std::vector<ReportCase> cases = {
      {"accepted, plain",
       "YES\r\n",
       "YES\r\n",
       {"res.txt"},
       0,
       ".Quivrel Result Number = 0\r\n.Result name (optional) = ok \r\n.Check Comments = Ok\r\n"},
      {"wrong answer, plain",
       "YES\r\n",
       "NO\r\n",
       {"res.txt"},
       0,
       ".Quivrel Result Number = 1\r\n.Result name (optional) = wrong answer \r\n"
       ".Check Comments = Wrong response: NO <> YES\r\n"},
      {"presentation error, plain",
       "YES\r\n",
       "YES\r\nNO\r\n",
       {"res.txt"},
       0,
       ".Quivrel Result Number = 2\r\n.Result name (optional) = wrong output format \r\n"
       ".Check Comments = Extra data in file\r\n"},
      {"fail, plain",
       JuryLineTooLong,
       "YES\r\n",
       {"res.txt"},
       3,
       ".Quivrel Result Number = 3\r\n.Result name (optional) = FAIL \r\n"
       ".Check Comments = Line too long (ans.txt)\r\n"},
      {"accepted, XML",
       "YES\r\n",
       "YES\r\n",
       {"res.txt", "-kvaro"},
       0,
       "<result outcome = \"accepted\">Ok</result>\r\n"},
      {"wrong answer, XML",
       "YES\r\n",
       "NO\r\n",
       {"res.txt", "-kvaro"},
       0,
       "<result outcome = \"wrong-answer\">Wrong response: NO &lt;> YES</result>\r\n"},
      {"presentation error, XML",
       "YES\r\n",
       "YES\r\nNO\r\n",
       {"res.txt", "-KVARO"},
       0,
       "<result outcome = \"presentation-error\">Extra data in file</result>\r\n"},
      {"fail, XML",
       JuryLineTooLong,
       "YES\r\n",
       {"res.txt", "-KvArO"},
       3,
       "<result outcome = \"fail\">Line too long (ans.txt)</result>\r\n"},
      {"XML escapes only & and <",
       "YES\r\n",
       "a<b & c>d\"'\x7F\r\n",
       {"res.txt", "-kvaro"},
       0,
       "<result outcome = \"presentation-error\">Unknown response: A&lt;B &amp; C>D\"'\x7F</result>\r\n"},
      {"a contestant's ]]> cannot end the XML text early",
       "YES\r\n",
       "]]>\r\n",
       {"res.txt", "-kvaro"},
       0,
       "<result outcome = \"presentation-error\">Unknown response: ]]&gt;</result>\r\n"},
      // 0xE0 is upper-cased to 0x90 before it is quoted.
      {"XML writes high bytes as ? and control bytes as .",
       "YES\r\n",
       "\xE0\xFF\t\x01\x1F\0z\r\n"s,
       {"res.txt", "-kvaro"},
       0,
       "<result outcome = \"presentation-error\">Unknown response: ??....Z</result>\r\n"},
      {"plain form keeps the comment's bytes",
       "YES\r\n",
       "\xE0\xFF\t\x01\x1F\0z\r\n"s,
       {"res.txt"},
       0,
       ".Quivrel Result Number = 2\r\n.Result name (optional) = wrong output format \r\n" +
           ".Check Comments = Unknown response: \x90\xFF\t\x01\x1F\0Z\r\n"s},
      {"long comment is cut at 255 bytes",
       "YES\r\n",
       std::string(240, 'N') + "\r\n",
       {"res.txt"},
       0,
       ".Quivrel Result Number = 2\r\n.Result name (optional) = wrong output format \r\n"
       ".Check Comments = Unknown response: " +
           std::string(237, 'N') + "\r\n"},
  };
  for (const ReportCase& c : cases) {
    Sandbox dir;
    // With a result file named, the console gets only the line end.
    expectRun(judge(dir, c.output, c.answer, c.resultArgs), "\n", c.exitCode, c.name);
    // The whole file is compared, line ends included, so a stray byte after the report fails the
    // case as well.
    EXPECT_EQ(dir.read("res.txt"), c.result) << c.name;
  }
}

// The old file must be longer than the new report for this to prove anything. The report takes 81
// bytes, so writing over the 500 without truncating would leave 419 of the x bytes behind it.
TEST(ResultFileTest, TruncatesAnExistingFile) {
  Sandbox dir;
  dir.write("res.txt", std::string(500, 'x'));
  expectRun(judge(dir, "YES\r\n", "YES\r\n", {"res.txt"}), "\n", 0, "existing result file");
  EXPECT_EQ(dir.read("res.txt"),
            ".Quivrel Result Number = 0\r\n.Result name (optional) = ok \r\n.Check Comments = Ok\r\n");
}

// The rows fail at different steps: a missing directory or a directory in the file's place stops
// the open, while /dev/full opens and then refuses the bytes. A checker that tested only the open
// would miss the last kind.
TEST(ResultFileTest, FailWhenTheFileCannotBeWritten) {
  const struct {
    const char* name;
    std::string answer;
    std::vector<std::string> resultArgs;
  } cases[] = {
      {"directory that does not exist", "YES\r\n", {"nodir/res.txt"}},
      {"directory that does not exist, XML", "YES\r\n", {"nodir/res.txt", "-kvaro"}},
      {"directory that does not exist, Fail verdict", JuryLineTooLong, {"nodir/res.txt"}},
      {"a directory", "YES\r\n", {"resdir"}},
      {"a device that takes no writes", "YES\r\n", {"/dev/full"}},
      {"a device that takes no writes, XML, Fail verdict", JuryLineTooLong, {"/dev/full", "-kvaro"}},
  };
  for (const auto& c : cases) {
    Sandbox dir;
    dir.makeDir("resdir");
    // For the answer YES the output NO is a plain wrong answer, which exits with 0 once its report
    // is written. The 3 therefore comes from the failed write and not from the verdict.
    expectRun(judge(dir, "NO\r\n", c.answer, c.resultArgs), "\n", 3, c.name);
    // The checker must not create the missing directory to make room for its report.
    EXPECT_FALSE(dir.exists("nodir")) << c.name;
    // Nor may it replace a directory that bears the result file's name.
    EXPECT_TRUE(dir.isDirectory("resdir")) << c.name;
  }
}

}  // namespace
}  // namespace e2e
