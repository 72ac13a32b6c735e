// The reading layer's messages as they leave the built programs, in every
// protocol: a checker's (reading_checker, whose test names its reads) and a
// validator's (library_user_validator's named reads), byte for byte.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "tests/e2e/e2e_support.h"

namespace e2e {
namespace {

// The numbers are the classic protocol's exit codes: the test casts a verdict straight to the
// expected code, so they must not be renumbered. The other two protocols only distinguish Ok from
// the rest.
enum class Verdict : int { Ok = 0, WrongAnswer = 1, PresentationError = 2 };

// Gives the words a checker prints before its comment, with the separating space included.
// PresentationError leaves the switch for the final return, so an enumerator added without a case
// would also be titled "wrong output format".
std::string title(Verdict verdict) {
  switch (verdict) {
    case Verdict::Ok: return "ok ";
    case Verdict::WrongAnswer: return "wrong answer ";
    case Verdict::PresentationError: break;
  }
  return "wrong output format ";
}

// One row drives all three builds of the checker. The messages are the same in each protocol, and
// only the wrapping and the exit code differ.
struct CheckerCase {
  std::string_view reads;  // the test input: which reads the checker makes
  std::string output;
  Verdict verdict;
  // The text after the verdict's title, without title or line end; the test adds both.
  std::string comment;
};

// A word that is not an integer is a presentation error, while a well-formed integer outside the
// range is a wrong answer, even when it exceeds int64 and is quoted digit by digit. In the raw
// strings a backslash is literal, so "\x01" in an expected message is four printed characters, not
// the control byte in the output.
const CheckerCase checkerCases[] = {
    // The reason a word is no integer, after it.
    {"int", "03 5\n", Verdict::PresentationError, R"(line 1: expected an integer, found "03" (leading zero))"},
    {"int", "5\n-007\n", Verdict::PresentationError, R"(line 2: expected an integer, found "-007" (leading zero))"},
    {"int", "+3 5\n", Verdict::PresentationError, R"(line 1: expected an integer, found "+3" (plus sign))"},
    {"int", "-0 5\n", Verdict::PresentationError, R"(line 1: expected an integer, found "-0" (negative zero))"},
    {"int", "3x 5\n", Verdict::PresentationError, R"(line 1: expected an integer, found "3x")"},
    // An integer's form beyond int64 is a value out of range.
    {"int", "99999999999999999999 5\n", Verdict::WrongAnswer,
     "line 1: integer 99999999999999999999 is out of range [1, 1000]"},
    {"int", "5 -99999999999999999999\n", Verdict::WrongAnswer,
     "line 1: integer -99999999999999999999 is out of range [1, 1000]"},
    // The end of data is after the last line.
    {"int", "5\n", Verdict::PresentationError, "after line 1: expected an integer, found end of file"},
    {"int", "5", Verdict::PresentationError, "after line 1: expected an integer, found end of file"},
    {"int", "5\r\n\r\n", Verdict::PresentationError, "after line 2: expected an integer, found end of file"},
    {"int", "", Verdict::PresentationError, "line 1: expected an integer, found end of file"},
    // Named values; elements counted from 1.
    {"named", "0\n", Verdict::WrongAnswer, "line 1: n = 0 is out of range [1, 1000]"},
    {"named", "10000000000000000000\n", Verdict::WrongAnswer,
     "line 1: n = 10000000000000000000 is out of range [1, 1000]"},
    {"ints", "0 1 2\n", Verdict::WrongAnswer, "line 1: a[1] = 0 is out of range [1, 1000]"},
    {"ints", "1 2\n1001\n", Verdict::WrongAnswer, "line 2: a[3] = 1001 is out of range [1, 1000]"},
    {"ints", "1\n2\n", Verdict::PresentationError, "after line 2: expected an integer, found end of file"},
    // ensure() and quoted().
    {"ensure", "7\n", Verdict::WrongAnswer, "line 1: 7 is odd"},
    {"ensure", "8\n", Verdict::Ok, "read"},
    {"quoted", "gr\x01" "een\n", Verdict::WrongAnswer, R"(unknown colour "gr\x01een")"},
    {"quoted", "back\\slash\n", Verdict::WrongAnswer, R"(unknown colour "back\\slash")"},
};

// A sandbox with the test naming the reads, the output and an empty answer.
void writeTest(const Sandbox& dir, const CheckerCase& c) {
  // The names are the same for every protocol; the launches differ only in the order of the
  // arguments and in how out.txt is handed over.
  dir.write("in.txt", std::string(c.reads) + "\n");
  dir.write("out.txt", c.output);
  dir.write("ans.txt", "");
}

TEST(ReadingMessagesTest, CheckerMessagesInEveryProtocol) {
  for (const CheckerCase& c : checkerCases) {
    const std::string label = std::string(c.reads) + " on \"" + c.output + "\"";
    // The shared core of all expectations: the classic and Kattis consoles add " \n",
    // judgemessage.txt adds "\n", and CMS puts "ADMIN_MESSAGE: " in front.
    const std::string line = title(c.verdict) + c.comment;
    const bool ok = c.verdict == Verdict::Ok;
    {
      Sandbox dir;
      writeTest(dir, c);
      Launch launch;
      launch.program = READING_CHECKER_CLASSIC_BINARY;
      launch.args = {"in.txt", "out.txt", "ans.txt"};
      // The verdict's own value is the expected exit code, so wrong answer (1) and presentation
      // error (2) are told apart here.
      expectRun(runChecker(dir, launch), line + " \n", static_cast<int>(c.verdict), label + ", classic");
    }
    {
      Sandbox dir;
      writeTest(dir, c);
      dir.makeDir("feedback");
      Launch launch;
      launch.program = READING_CHECKER_KATTIS_BINARY;
      launch.args = {"in.txt", "ans.txt", "feedback"};
      launch.standardInput = "out.txt";
      // Both kinds of rejection give 43, so only the title in the text still separates them.
      expectRun(runChecker(dir, launch), line + " \n", ok ? 42 : 43, label + ", kattis");
      // The fallback text matches no expected message, so a file that was not written fails the
      // comparison.
      EXPECT_EQ(line + "\n", dir.read("feedback/judgemessage.txt").value_or("<none>")) << label;
    }
    {
      Sandbox dir;
      writeTest(dir, c);
      Launch launch;
      launch.program = READING_CHECKER_CMS_BINARY;
      launch.args = {"in.txt", "ans.txt", "out.txt"};
      const e2e::Run run = runChecker(dir, launch);
      // CMS takes a rejection as a finished evaluation, so the code is 0 on every row and the
      // score on standard output carries the result.
      EXPECT_EQ(0, run.exitCode) << label << ", cms";
      EXPECT_EQ(ok ? "1.0\n" : "0.0\n", run.out) << label << ", cms";
      // The std::string in the middle is required: the conditional gives a const char pointer, and
      // adding another literal to that would not compile.
      EXPECT_EQ((ok ? "translate:success" : "translate:wrong") + std::string("\nADMIN_MESSAGE: ") + line + "\n",
                run.err)
          << label << ", cms";
    }
  }
}

// One row for the validator, run in two protocols. `test` is the data on standard input, and
// `message` is written without the classic "FAIL " or any line end.
struct ValidatorCase {
  std::string_view how;  // the validator's argument
  std::string test;
  std::string message;  // empty: valid
};

const std::string namedValid = "4 1 2 3\nab_c 0.5\nhello world\n";

// Columns count bytes from 1: in "4 1 2 30" the 30 starts at column 7. A forbidden character is
// reported at its own column, as "#" at 3 in "ab#c", but a word that is too long at its start:
// "abcdefghi" has 9 bytes against 8 and is reported at column 1.
const ValidatorCase validatorCases[] = {
    {"named", namedValid, ""},
    {"named", "0 1 2 3\n", "line 1, column 1: n = 0 is out of range [1, 100]"},
    {"named", "04 1 2 3\n", R"(line 1, column 1: expected an integer n, found "04" (leading zero))"},
    {"named", "+4 1 2 3\n", R"(line 1, column 1: expected an integer n, found "+4" (plus sign))"},
    {"named", "-0 1 2 3\n", R"(line 1, column 1: expected an integer n, found "-0" (negative zero))"},
    {"named", "99999999999999999999 1\n", "line 1, column 1: n = 99999999999999999999 is out of range [1, 100]"},
    {"named", "4 1 2 30\n", "line 1, column 7: a[3] = 30 is out of range [1, 9]"},
    {"named", "4 1 2\n", "too few integers on line 1: expected 3, found 2"},
    {"named", "4 1 2", "too few integers on line 1: expected 3, found 2"},
    {"named", "4 \n", "too few integers on line 1: expected 3, found 0"},
    {"named", "4 1 2 3 4\n", R"(line 1, column 8: expected a line end, found " ")"},
    {"named", "4 1 2 3\nab#c 0.5\n", R"(line 2, column 3: "#" is not allowed in login = "ab#c")"},
    {"named", "4 1 2 3\nabcdefghi 0.5\n", "line 2, column 1: login is longer than 8 bytes"},
    {"named", "4 1 2 3\n 0.5\n", R"(line 2, column 1: expected a word login, found " ")"},
    {"named", "4 1 2 3\nab 1.5\n", "line 2, column 4: p = 1.5 is out of range [0, 1]"},
    {"named", "4 1 2 3\nab +0.5\n", R"(line 2, column 4: expected a real number p, found "+0.5" (plus sign))"},
    {"named", "4 1 2 3\nab 0.50\nt\n", ""},
    {"named", "4 1 2 3\nab 0.5\n\n", ""},
    {"named", "4 1 2 3\nab 0.5\n", "after line 2: expected a line end, found the end of data"},
    {"named", "4 1 2 3\nab 0.5\nhello\tworld\n",
     R"(line 3, column 6: "\t" is not allowed in title = "hello\tworld")"},
    {"named", "4 1 2 3\nab 0.5\nhello world, hello all\n", "line 3, column 1: title is longer than 20 bytes"},
    {"named", "4 1 2 3\nab 0.5\nhello", "line 3, column 6: expected a line end, found the end of data"},
    {"named", "5 1 2 3\nab 0.5\nhi\n", "n = 5 is odd"},
    {"named", "4 1 2 3\nab 0.5\nnone\n", R"(title "none" is none)"},
    {"line", "abc def\n", ""},
    {"line", "\n", ""},
    {"line", "abc\r\n", R"(line 1, column 4: "\r" is not allowed in line "abc\r")"},
    {"line", "abc1\n", R"(line 1, column 4: "1" is not allowed in line "abc1")"},
    {"line", "abcdefghijk\n", "line 1, column 1: line longer than 10 bytes"},
    {"line", "", "line 1, column 1: expected a line end, found the end of data"},
};

// `program` is the path of the build to run and `how` its only argument. Each call makes its own
// sandbox, so the two protocols share no files.
e2e::Run validate(std::string_view program, std::string_view how, std::string_view test) {
  Sandbox dir;
  dir.write("test.in", test);
  Launch launch;
  launch.program = std::string(program);
  launch.args = {std::string(how)};
  launch.standardInput = "test.in";
  return runChecker(dir, launch);
}

TEST(ReadingMessagesTest, ValidatorMessagesInEveryProtocol) {
  for (const ValidatorCase& c : validatorCases) {
    const std::string label = std::string(c.how) + " on \"" + c.test + "\"";
    if (c.message.empty()) {
      // The comment of an accepted test depends on the mode. Any mode but "named" is expected to
      // say "a line", so a new mode with valid rows needs its own text here.
      const std::string comment = c.how == "named" ? "named" : "a line";
      expectRun(validate(LIBRARY_USER_VALIDATOR_CLASSIC, c.how, c.test), "ok " + comment + " \n", 0,
                label + ", classic");
      // The Kattis build prints nothing for a valid test; the exit code 42 is the whole answer.
      expectRun(validate(LIBRARY_USER_VALIDATOR_KATTIS, c.how, c.test), "", 42, label + ", kattis");
    } else {
      // The classic build puts "FAIL " before the message and a space before the line end and
      // exits with 3; the Kattis build prints the bare message and exits with 43.
      expectRun(validate(LIBRARY_USER_VALIDATOR_CLASSIC, c.how, c.test), "FAIL " + c.message + " \n", 3,
                label + ", classic");
      expectRun(validate(LIBRARY_USER_VALIDATOR_KATTIS, c.how, c.test), c.message + "\n", 43, label + ", kattis");
    }
  }
}

// A call that breaks its contract is the validator's fault, never the
// test's: marked, and the protocol's judge error (classic 5, kattis 1), not
// an invalid test (3, 43).
TEST(ReadingMessagesTest, AValidatorsOwnFaultIsAJudgeError) {
  struct Fault {
    std::string_view how;
    std::string message;
  };
  // The first two modes ask for a range whose lower bound, 5, is above its upper bound, 1, once
  // through readInt and once through readInts. The third finishes without giving a verdict.
  const Fault faults[] = {
      {"empty-range", "validator error: readInt: empty range [5, 1]"},
      {"empty-range-named", "validator error: readInts: empty range [5, 1]"},
      {"return", "validator error: Validator ended without a verdict"},
  };
  for (const Fault& f : faults) {
    const std::string label(f.how);
    // All modes get the same small input, since the fault lies in the validator's calls and the
    // data should not matter.
    expectRun(validate(LIBRARY_USER_VALIDATOR_CLASSIC, f.how, "5\n"), "FAIL " + f.message + " \n", 5,
              label + ", classic");
    expectRun(validate(LIBRARY_USER_VALIDATOR_KATTIS, f.how, "5\n"), f.message + "\n", 1, label + ", kattis");
  }
}

}  // namespace
}  // namespace e2e
