/*
 * Runs checker start-up on an in-memory platform with various argument lists, links and file
 * faults, and compares the exit code, console transcript and result file. Most tests go through
 * startWith(), which follows startUp() with a wrong-answer verdict, so the word "started" in an
 * outcome proves that start-up returned. When start-up ends the run itself, that word is missing
 * and its own message stands instead. A case table builds a new fake for each row, so files,
 * faults and links do not carry over between rows.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "checklib/checklib.h"
#include "tests/support/fake_platform.h"
#include "tests/support/run_to_exit.h"

namespace checklib {
namespace {

// The whole console transcript of a refused call. Here <tone>, <12> and <7> are the fake's marks
// for a sound and for colour changes, while the bracketed file names are literal text of the
// message.
const std::string UsageFail =
    "<tone><12>FAIL <7><7>Program must be run with the following arguments: "
    "<INPUT-FILE> <OUTPUT-FILE> <ANSWER-FILE> [<Result_File> [-kvaro]] <7>\n";

// A run whose start-up returns ends in a wrong answer, so that the result
// file (if one is named) shows which form was chosen.
fake::Outcome startWith(fake::FakePlatform& fake, std::vector<std::string> arguments) {
  // The list leaves out the program's name: its first element is what the platform returns as
  // argument 1.
  fake.setArguments(std::move(arguments));
  // The exit code is the one handed to exitProcess(), which jumps back here instead of ending the
  // test process. A body that returned would give -1.
  const fake::Outcome outcome = fake::runToExit(fake, [] {
    startUp();
    finish(ResultCode::WrongAnswer, "started");
  });
  // Checked here for the tests that use this helper, so a read after the end or a call on a closed
  // handle fails them even when the verdict is right.
  EXPECT_EQ("", outcome.protocolErrors);
  return outcome;
}

// The three names that the argument lists use for input, output and answer. "res" is left out, so
// a result file by that name has to come from the run.
void addFiles(fake::FakePlatform& fake) {
  fake.addFile("in", "1\r\n");
  fake.addFile("out", "YES\r\n");
  fake.addFile("ans", "YES\r\n");
}

// The number in the file is the exit code a run without a result file would give: 1 for a wrong
// answer, 2 for a wrong output format. The space before the first line's successor is part of the
// expected bytes.
constexpr std::string_view PlainStarted =
    ".Quivrel Result Number = 1\r\n.Result name (optional) = wrong answer \r\n.Check Comments = started\r\n";
constexpr std::string_view XmlStarted = "<result outcome = \"wrong-answer\">started</result>\r\n";

TEST(StartUpTest, BadCallIsAFailWithTheUsageOnTheConsole) {
  struct Case {
    const char* name;
    std::vector<std::string> arguments;
  };
  // The result file is not yet known when the call is judged, so none is
  // written even where a fourth argument names one.
  const Case cases[] = {
      {"no arguments", {}},
      {"two arguments", {"in", "out"}},
      {"six arguments", {"in", "out", "ans", "res", "-kvaro", "more"}},
      {"switch without its minus", {"in", "out", "ans", "res", "kvaro"}},
      {"switch with more after it", {"in", "out", "ans", "res", "-kvaro2"}},
      {"switch cut short", {"in", "out", "ans", "res", "-kvar"}},
      {"other fifth argument", {"in", "out", "ans", "res", "res"}},
      {"empty fifth argument", {"in", "out", "ans", "res", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fake::FakePlatform fake;
    // The files are present and readable, so the arguments alone can cause the Fail.
    addFiles(fake);
    const fake::Outcome outcome = startWith(fake, c.arguments);
    EXPECT_EQ(3, outcome.exitCode);
    EXPECT_EQ(UsageFail, outcome.console);
    // Refused creates are listed in the outcome too, so an empty list means that no create was
    // even tried.
    EXPECT_TRUE(outcome.written.empty());
  }
}

TEST(StartUpTest, FourthAndFifthArgumentsChooseTheResultFile) {
  struct Case {
    const char* name;
    std::vector<std::string> arguments;
    std::string resultFile;
    std::string_view bytes;
  };
  // The fifth argument alone selects XML, whatever its letter case. The fourth is taken as a file
  // name even when it spells the switch, so {"in", "out", "ans", "-kvaro"} writes a plain file
  // called "-kvaro".
  const Case cases[] = {
      {"four arguments: plain", {"in", "out", "ans", "res"}, "res", PlainStarted},
      {"switch in lower case: xml", {"in", "out", "ans", "res", "-kvaro"}, "res", XmlStarted},
      {"switch in mixed case: xml", {"in", "out", "ans", "res", "-KvArO"}, "res", XmlStarted},
      {"switch as the fourth is a file name", {"in", "out", "ans", "-kvaro"}, "-kvaro", PlainStarted},
      {"switch as fourth and fifth", {"in", "out", "ans", "-kvaro", "-kvaro"}, "-kvaro", XmlStarted},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fake::FakePlatform fake;
    addFiles(fake);
    const fake::Outcome outcome = startWith(fake, c.arguments);
    // With a result file written, a wrong answer still exits with 0, and the verdict text goes to
    // the file rather than the console.
    EXPECT_EQ(0, outcome.exitCode);
    EXPECT_EQ("\n<7>", outcome.console);
    // Exactly one name may have been created, so a second file beside the expected one fails the
    // row.
    ASSERT_EQ(1u, outcome.written.size());
    EXPECT_EQ(std::string(c.bytes), outcome.file(c.resultFile));
  }
}

TEST(StartUpTest, AResultFileThatIsALinkIsWrittenWhereItLeadsUnlessThatIsAFileRead) {
  // The judge names the result file, so a link there is followed; the files
  // read are kept through it all the same.
  struct Case {
    const char* name;
    std::string target;
    int exitCode;
    std::string console;
    std::string targetBytes;
  };
  const Case cases[] = {
      {"a link to a file of its own", "elsewhere", 0, "\n<7>", std::string(PlainStarted)},
      {"a link to the jury answer", "ans", 3, "<tone>\n", "YES\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fake::FakePlatform fake;
    addFiles(fake);
    fake.linkFile("res", c.target);
    const fake::Outcome outcome = startWith(fake, {"in", "out", "ans", "res"});
    EXPECT_EQ(c.exitCode, outcome.exitCode);
    EXPECT_EQ(c.console, outcome.console);
    // Looked up by the target's name, because the fake records a create that follows a link under
    // the file it leads to.
    EXPECT_EQ(c.targetBytes, outcome.file(c.target));
  }
}

TEST(StartUpTest, ThreeArgumentsWriteNoResultFile) {
  fake::FakePlatform fake;
  addFiles(fake);
  const fake::Outcome outcome = startWith(fake, {"in", "out", "ans"});
  // Without a result file the verdict shows in the exit code and on the console, unlike the 0 of a
  // run that writes one.
  EXPECT_EQ(1, outcome.exitCode);
  EXPECT_EQ("<12>wrong answer <7><7>started <7>\n<7>", outcome.console);
  EXPECT_TRUE(outcome.written.empty());
}

TEST(StartUpTest, StreamsAreOpenedInOrderWithTheirRoles) {
  struct Case {
    const char* name;
    std::vector<std::string> missing;
    std::vector<std::string> unreadable;
    int exitCode;
    std::string console;
  };
  const std::string started = "<12>wrong answer <7><7>started <7>\n<7>";
  // The last two rows fix the order by giving two streams a fault each. With "in" unreadable and
  // "out" missing, the input's Fail (3) wins; with "out" missing and "ans" unreadable, the
  // output's verdict (2) comes before the answer can fail.
  const Case cases[] = {
      {"missing input and answer read as empty", {"in", "ans"}, {}, 1, started},
      {"missing output", {"out"}, {}, 2, "<12>wrong output format <7><7>File not found out <7>\n<7>"},
      {"unreadable input", {}, {"in"}, 3, "<tone><12>FAIL <7><7>Read errorin (in) <7>\n"},
      {"unreadable output", {}, {"out"}, 3, "<tone><12>FAIL <7><7>Read errorout <7>\n"},
      {"unreadable answer", {}, {"ans"}, 3, "<tone><12>FAIL <7><7>Read errorans (ans) <7>\n"},
      {"input before output", {"out"}, {"in"}, 3, "<tone><12>FAIL <7><7>Read errorin (in) <7>\n"},
      {"output before answer", {"out"}, {"ans"}, 2,
       "<12>wrong output format <7><7>File not found out <7>\n<7>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fake::FakePlatform fake;
    for (const char* name : {"in", "out", "ans"}) {
      if (std::find(c.missing.begin(), c.missing.end(), name) == c.missing.end()) fake.addFile(name, "YES\r\n");
    }
    // Offset 0 makes the very first read fail, so the file opens normally and the error arises
    // while start-up reads from it.
    for (const std::string& name : c.unreadable) fake.failReadAt(name, 0);
    const fake::Outcome outcome = startWith(fake, {"in", "out", "ans"});
    EXPECT_EQ(c.exitCode, outcome.exitCode);
    EXPECT_EQ(c.console, outcome.console);
  }
}

TEST(StartUpTest, MissingOutputIsReportedInTheNamedResultFile) {
  struct Case {
    const char* name;
    std::vector<std::string> arguments;
    std::string_view bytes;
  };
  // The name "missing" is one that addFiles() does not add. The same verdict is number 2 in the
  // plain form and "presentation-error" in the XML form.
  const Case cases[] = {
      {"plain", {"in", "missing", "ans", "res"},
       ".Quivrel Result Number = 2\r\n.Result name (optional) = wrong output format \r\n"
       ".Check Comments = File not found missing\r\n"},
      {"xml", {"in", "missing", "ans", "res", "-kvaro"},
       "<result outcome = \"presentation-error\">File not found missing</result>\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fake::FakePlatform fake;
    addFiles(fake);
    const fake::Outcome outcome = startWith(fake, c.arguments);
    // The missing output is reported through the file alone, so the exit code is 0 here and not
    // the 2 of a run with three arguments.
    EXPECT_EQ(0, outcome.exitCode);
    EXPECT_EQ("\n<7>", outcome.console);
    EXPECT_EQ(std::string(c.bytes), outcome.file("res"));
  }
}

TEST(StartUpTest, StartUpWithoutTheCommandLineSaysWhichCallIsMissing) {
  fake::FakePlatform fake;
  addFiles(fake);
  fake.setArguments({"in", "out", "ans"});
  // This clears only the flag and leaves the three valid arguments in place, so the Fail must come
  // from the absent command line and not from a wrong argument count.
  fake.dropCommandLine();
  const fake::Outcome outcome = fake::runToExit(fake, [] {
    startUp();
    finish(ResultCode::Ok, "started");
  });
  EXPECT_EQ(3, outcome.exitCode);
  EXPECT_EQ("<tone><12>FAIL <7><7>checklib::startUp() was called before platform::startPlatform(argc, argv); "
            "call checklib::startUp(argc, argv) <7>\n",
            outcome.console);
}

// A start-up that fails is a start-up all the same: its own Fail is reported.
TEST(StartUpTest, FinishWithinAFailedStartUpIsNoMisuse) {
  // No files are added: one argument is already too few, so the call is refused before a file
  // matters.
  fake::FakePlatform fake;
  const fake::Outcome outcome = startWith(fake, {"in"});
  EXPECT_EQ(UsageFail, outcome.console);
}

TEST(UpperAsciiTest, RaisesLatinLettersOnly) {
  struct Case {
    std::string_view in, out;
  };
  // The characters ` { @ [ sit directly before and after a-z and A-Z in ASCII, so a range that is
  // one too wide changes them. The bytes above 0x7F must come through untouched, as must digits,
  // space and minus.
  const Case cases[] = {
      {"-kvaro", "-KVARO"}, {"-KvArO", "-KVARO"}, {"az", "AZ"},         {"`{@[", "`{@["},
      {"\xE0\xA0\xF1", "\xE0\xA0\xF1"},           {"09 -", "09 -"},     {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(c.out, upperAscii(c.in).view()) << c.in;
}

}  // namespace
}  // namespace checklib
