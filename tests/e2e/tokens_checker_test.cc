// checker-tokens end to end. Its verdicts under the package format's flags
// are those of the format's default output validator (problemtools'
// default_validator) on every row of the table below; the messages, and how
// each protocol passes the flags, follow.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/e2e_support.h"

namespace e2e {
namespace {

enum class Verdict { Accepted, Rejected, JudgeError };

struct Case {
  const char* label;
  std::vector<std::string> flags;
  std::string answer;
  std::string output;
  Verdict verdict;
};

const std::vector<std::string> None;
const std::vector<std::string> CaseSensitive{"case_sensitive"};
const std::vector<std::string> Spaces{"space_change_sensitive"};
const std::vector<std::string> Tolerance{"float_tolerance", "1e-6"};

const Case cases[] = {
    // Tokens, in any layout and letter case.
    {"the same", None, "1 2\nabc\n", "1 2\nabc\n", Verdict::Accepted},
    {"another layout", None, "1 2\n3\n", "1\n2    3", Verdict::Accepted},
    {"tab, CR, vertical tab, form feed", None, "a b c d e\n", "a\tb\r\nc\vd\fe", Verdict::Accepted},
    {"white space before", None, "a\n", "\n\n  a\n", Verdict::Accepted},
    {"white space after", None, "a\n", "a\n\n \t\n", Verdict::Accepted},
    {"letter case", None, "Yes\n", "yES\n", Verdict::Accepted},
    {"another token", None, "1 2 3\n", "1 2 4\n", Verdict::Rejected},
    {"a token's prefix", None, "abc\n", "ab\n", Verdict::Rejected},
    {"one token less", None, "1 2 3\n", "1 2\n", Verdict::Rejected},
    {"one token more", None, "1 2\n", "1 2 3\n", Verdict::Rejected},
    {"empty output", None, "1\n", "", Verdict::Rejected},
    {"white space only", None, "1\n", " \n", Verdict::Rejected},
    {"both empty", None, "", "", Verdict::Accepted},
    {"empty answer, white space", None, "\n", " \n\n", Verdict::Accepted},
    {"reals without a tolerance", None, "1.0\n", "1.00\n", Verdict::Rejected},
    {"two tokens joined", None, "a b\n", "ab\n", Verdict::Rejected},
    {"control bytes inside tokens", None, "a\x01" "bcdefgh\x1f\x7f ij\x02\n", "a\x01" "bcdefgh\x1f\x7f\nij\x02",
     Verdict::Accepted},
    {"a control byte differs", None, "abcdefgh\x01z\n", "abcdefgh\x02z\n", Verdict::Rejected},
    {"a token ends at a control byte's place", None, "abcdefgh\x01z\n", "abcdefgh z\n", Verdict::Rejected},
    // case_sensitive
    {"case sensitive, the same", CaseSensitive, "Yes No\n", "Yes\nNo\n", Verdict::Accepted},
    {"case sensitive, letter case", CaseSensitive, "Yes\n", "yes\n", Verdict::Rejected},
    // space_change_sensitive
    {"spaces, the same", Spaces, "1 2\n3\n", "1 2\n3\n", Verdict::Accepted},
    {"spaces, letter case", Spaces, "YES\n", "yes\n", Verdict::Accepted},
    {"spaces, two for one", Spaces, "1 2\n", "1  2\n", Verdict::Rejected},
    {"spaces, a tab for a space", Spaces, "1 2\n", "1\t2\n", Verdict::Rejected},
    {"spaces, CR LF for LF", Spaces, "1\n", "1\r\n", Verdict::Rejected},
    {"spaces, no final line end", Spaces, "1\n", "1", Verdict::Rejected},
    {"spaces, a line end more", Spaces, "1\n", "1\n\n", Verdict::Rejected},
    {"spaces, white space first", Spaces, "1\n", " 1\n", Verdict::Rejected},
    {"spaces, answer without line end", Spaces, "1", "1", Verdict::Accepted},
    {"spaces, a token less", Spaces, "1 2\n", "1\n", Verdict::Rejected},
    // float_tolerance: absolute and relative.
    {"tolerance, within absolutely", Tolerance, "1.0\n", "1.0000005\n", Verdict::Accepted},
    {"tolerance, beyond", Tolerance, "1.0\n", "1.000002\n", Verdict::Rejected},
    {"tolerance, just beyond once rounded", Tolerance, "0.5\n", "0.500001\n", Verdict::Rejected},
    {"tolerance, within relatively", Tolerance, "1000000\n", "1000000.5\n", Verdict::Accepted},
    {"tolerance, beyond relatively", Tolerance, "1000000\n", "1000002\n", Verdict::Rejected},
    {"tolerance, near zero", Tolerance, "0\n", "-1e-7\n", Verdict::Accepted},
    {"tolerance, other notations", Tolerance, "1e3 .5 5. 0x10 -2\n", "1000 0.5 5 +16 -2.000001\n",
     Verdict::Accepted},
    {"tolerance, hexadecimal with exponent", Tolerance, "0x1.8p1\n", "3\n", Verdict::Accepted},
    {"tolerance, an integer as a real", Tolerance, "3\n", "3.0000001\n", Verdict::Accepted},
    {"tolerance, no real number", Tolerance, "1.5\n", "abc\n", Verdict::Rejected},
    {"tolerance, a real and more", Tolerance, "1.5\n", "1.5abc\n", Verdict::Rejected},
    {"tolerance, a comma", Tolerance, "1.5\n", "1,5\n", Verdict::Rejected},
    {"tolerance, words as words", Tolerance, "abc 1\n", "ABC 1\n", Verdict::Accepted},
    {"tolerance, infinity is a word", Tolerance, "inf\n", "INF\n", Verdict::Accepted},
    {"tolerance, infinity for a real", Tolerance, "1\n", "inf\n", Verdict::Rejected},
    {"tolerance, nan for a real", Tolerance, "1\n", "nan\n", Verdict::Rejected},
    {"tolerance, overflow is a word", Tolerance, "1e999\n", "1E999\n", Verdict::Accepted},
    {"tolerance, overflow is a wrong word", Tolerance, "1e999\n", "2e999\n", Verdict::Rejected},
    {"tolerance, underflow is zero", Tolerance, "1e-400\n", "0\n", Verdict::Accepted},
    {"tolerance, an exponent without digits", Tolerance, "1e 2.5E- 0x1p+\n", "1 2.5 1\n", Verdict::Accepted},
    {"tolerance, an exponent mark alone", Tolerance, "1\n", "e\n", Verdict::Rejected},
    {"tolerance, the largest doubles", Tolerance, "1e308\n", "-1e308\n", Verdict::Rejected},
    {"tolerance, near the largest double", Tolerance, "1.7976931348623157e308\n", "1.7976931348623150e308\n",
     Verdict::Accepted},
    {"absolute tolerance, within", {"float_absolute_tolerance", "0.1"}, "100\n", "100.05\n", Verdict::Accepted},
    {"absolute tolerance, beyond", {"float_absolute_tolerance", "0.1"}, "100\n", "100.2\n", Verdict::Rejected},
    {"absolute tolerance, not relative", {"float_absolute_tolerance", "0.1"}, "1e9\n", "1.0000001e9\n",
     Verdict::Rejected},
    {"relative tolerance, within", {"float_relative_tolerance", "0.01"}, "100\n", "100.5\n", Verdict::Accepted},
    {"relative tolerance, beyond", {"float_relative_tolerance", "0.01"}, "100\n", "102\n", Verdict::Rejected},
    {"relative tolerance, of zero", {"float_relative_tolerance", "0.01"}, "0\n", "0.001\n", Verdict::Rejected},
    {"both tolerances, absolute",
     {"float_absolute_tolerance", "0.5", "float_relative_tolerance", "0.01"}, "10\n", "10.4\n", Verdict::Accepted},
    {"both tolerances, relative",
     {"float_absolute_tolerance", "0.5", "float_relative_tolerance", "0.01"}, "1000\n", "1009\n", Verdict::Accepted},
    {"the later flag wins", {"float_absolute_tolerance", "1", "float_absolute_tolerance", "0.001"}, "1\n", "1.5\n",
     Verdict::Rejected},
    {"a negative tolerance compares words", {"float_tolerance", "-1"}, "1.0\n", "1.00\n", Verdict::Rejected},
    {"tolerance and case", {"case_sensitive", "float_tolerance", "1e-6"}, "Abc 1E3\n", "Abc 1e3\n",
     Verdict::Accepted},
    {"tolerance and case, a word", {"case_sensitive", "float_tolerance", "1e-6"}, "Abc 1\n", "abc 1\n",
     Verdict::Rejected},
    {"tolerance and spaces", {"space_change_sensitive", "float_tolerance", "1e-6"}, "1.0 2.0\n", "1.0000001 2.0\n",
     Verdict::Accepted},
    // Flags the format does not have.
    {"an unknown flag", {"case_insensitive"}, "1\n", "1\n", Verdict::JudgeError},
    {"a tolerance without a value", {"float_tolerance"}, "1\n", "1\n", Verdict::JudgeError},
    {"a tolerance that is no number", {"float_tolerance", "small"}, "1\n", "1\n", Verdict::JudgeError},
};

// The program under test, run as the package format runs an output
// validator: input, answer and feedback folder, then the flags, with the
// team's output on standard input.
Run judgeKattis(const Sandbox& dir, const std::string& answer, const std::string& output,
                const std::vector<std::string>& flags) {
  dir.write("in.txt", "");
  dir.write("ans.txt", answer);
  dir.write("team.txt", output);
  dir.makeDir("feedback");
  Launch launch;
  launch.program = CHECKER_TOKENS_KATTIS;
  launch.args = {"in.txt", "ans.txt", "feedback/"};
  launch.args.insert(launch.args.end(), flags.begin(), flags.end());
  launch.standardInput = "team.txt";
  return runChecker(dir, launch);
}

TEST(TokensCheckerTest, VerdictsOfThePackageFormatsFlags) {
  for (const Case& c : cases) {
    Sandbox dir;
    const e2e::Run run = judgeKattis(dir, c.answer, c.output, c.flags);
    switch (c.verdict) {
      case Verdict::Accepted:
        EXPECT_EQ(42, run.exitCode) << c.label << ": " << run.status() << " " << run.err;
        break;
      case Verdict::Rejected:
        EXPECT_EQ(43, run.exitCode) << c.label << ": " << run.status() << " " << run.err;
        break;
      case Verdict::JudgeError:
        EXPECT_TRUE(run.exitCode != 42 && run.exitCode != 43) << c.label << ": " << run.status();
        break;
    }
  }
}

// The comment names the output's line, the token's number and both tokens.
TEST(TokensCheckerTest, MessagesNameWhereAndBothTokens) {
  struct Message {
    std::vector<std::string> flags;
    std::string answer, output, judgeMessage;
  };
  const Message messages[] = {
      {None, "1 2\n3 4\n", "1 2\n3 5\n", "wrong answer line 2, token 4: \"5\" instead of \"4\"\n"},
      {None, "1 2\n", "1\n", "wrong output format line 2, token 2: end of file instead of \"2\"\n"},
      {None, "1\n", "1\n\n2\n", "wrong output format line 3, token 2: \"2\" after the answer's last token\n"},
      {Tolerance, "0.5\n", "0.25\n", "wrong answer line 1, token 1: \"0.25\" instead of \"0.5\", difference -0.25\n"},
      {Tolerance, "0.5\n", "half\n", "wrong answer line 1, token 1: \"half\" instead of the real number \"0.5\"\n"},
      {Spaces, "a b\n", "a\tb\n", "wrong output format line 1, token 2: white space \"\\x09\" instead of \" \"\n"},
      {Spaces, "a\n", "a", "wrong output format line 1, token 2: white space \"\" instead of \"\\x0A\"\n"},
      {None, "\"q\\\n", "'q/\n", "wrong answer line 1, token 1: \"'q/\" instead of \"\\x22q\\x5C\"\n"},
      {None, "x\n", std::string(150, 'y') + "\n",
       "wrong answer line 1, token 1: \"" + std::string(100, 'y') + "...\" instead of \"x\"\n"},
      {None, "1 2 3\n", "1 2 3\n", "ok 3 tokens\n"},
      {{"--float-tolerance", "0.1"}, "1\n", "1.05\n", "ok 1 tokens\n"},
  };
  for (const Message& m : messages) {
    Sandbox dir;
    const e2e::Run run = judgeKattis(dir, m.answer, m.output, m.flags);
    EXPECT_EQ(m.judgeMessage, dir.read("feedback/judgemessage.txt").value_or("<none>")) << m.output;
  }
}

// A token longer than the read buffer is read whole, however the buffers
// cut it.
TEST(TokensCheckerTest, TokensLongerThanTheBuffer) {
  const std::string longToken(200'000, 'z');
  Sandbox dir;
  EXPECT_EQ(42, judgeKattis(dir, "a " + longToken + " b\n", "a\n" + longToken + "\nb", None).exitCode);
  Sandbox other;
  const e2e::Run run = judgeKattis(other, "a " + longToken + " b\n", "a " + longToken + "y b\n", None);
  EXPECT_EQ(43, run.exitCode);
  EXPECT_NE(std::string::npos, run.err.find("line 1, token 2: \"zzz")) << run.err;
  Sandbox spaced;
  const std::string longSpace(100'000, ' ');
  EXPECT_EQ(42, judgeKattis(spaced, "a" + longSpace + "b\n", "a" + longSpace + "b\n", Spaces).exitCode);
  EXPECT_EQ(43, judgeKattis(spaced, "a" + longSpace + "b\n", "a" + longSpace + " b\n", Spaces).exitCode);
}

// The options of the classic and cms protocols come after the judge's fixed
// arguments, from the first that begins with "--".
TEST(TokensCheckerTest, OptionsAfterTheFixedArguments) {
  struct Call {
    const char* label;
    std::string program;
    std::vector<std::string> args;
    int exitCode;
    std::string console;
  };
  const std::string classic = CHECKER_TOKENS_CLASSIC;
  const std::string cms = CHECKER_TOKENS_CMS;
  const Call calls[] = {
      {"classic, no options", classic, {"in.txt", "out.txt", "ans.txt"}, 1,
       "wrong answer line 1, token 1: \"1.05\" instead of \"1\" \n"},
      {"classic, a tolerance", classic, {"in.txt", "out.txt", "ans.txt", "--float-tolerance", "0.1"}, 0,
       "ok 2 tokens \n"},
      {"classic, a flag without \"--\" names a result file", classic,
       {"in.txt", "out.txt", "ans.txt", "float_tolerance", "0.1"}, 3, "FAIL " + std::string(Usage) + " \n"},
      {"classic, the package's spelling after an option", classic,
       {"in.txt", "out.txt", "ans.txt", "--case-sensitive", "float_tolerance", "0.1"}, 1,
       "wrong answer line 1, token 2: \"abc\" instead of \"ABC\" \n"},
      {"classic, case sensitive", classic,
       {"in.txt", "out.txt", "ans.txt", "--float-absolute-tolerance", "0.1", "--case-sensitive"}, 1,
       "wrong answer line 1, token 2: \"abc\" instead of \"ABC\" \n"},
      {"classic, after a result file", classic, {"in.txt", "out.txt", "ans.txt", "res.txt", "--float-tolerance", "0.1"},
       0, "\n"},
      {"classic, after -kvaro", classic,
       {"in.txt", "out.txt", "ans.txt", "res.txt", "-kvaro", "--float-tolerance", "0.1"}, 0, "\n"},
      {"classic, an unknown option", classic, {"in.txt", "out.txt", "ans.txt", "--tolerance", "0.1"}, 3,
       "FAIL unknown flag \"--tolerance\" \n"},
      {"classic, a missing value", classic, {"in.txt", "out.txt", "ans.txt", "--float-tolerance"}, 3,
       "FAIL \"--float-tolerance\" needs a real number, found nothing \n"},
      {"cms, a tolerance", cms, {"in.txt", "ans.txt", "out.txt", "--float-tolerance", "0.1"}, 0,
       "translate:success\nADMIN_MESSAGE: ok 2 tokens\n"},
      {"cms, after the task type", cms, {"in.txt", "ans.txt", "out.txt", "batch", "--float-tolerance", "0.1"}, 0,
       "translate:success\nADMIN_MESSAGE: ok 2 tokens\n"},
  };
  for (const Call& call : calls) {
    Sandbox dir;
    dir.write("in.txt", "");
    dir.write("ans.txt", "1 ABC\n");
    dir.write("out.txt", "1.05 abc\n");
    Launch launch;
    launch.program = call.program;
    launch.args = call.args;
    const e2e::Run run = runChecker(dir, launch);
    EXPECT_EQ(call.exitCode, run.exitCode) << call.label << ": " << run.err;
    EXPECT_EQ(call.console, run.err) << call.label;
  }
}

}  // namespace
}  // namespace e2e
