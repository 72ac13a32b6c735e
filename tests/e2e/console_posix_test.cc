// The verdict line on a terminal: colours as escape sequences and the tone
// as a bell. A pseudo-terminal is a POSIX thing; the Windows console path is
// covered by the unit tests of what the Windows platform sends.
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "tests/e2e/e2e_support.h"

namespace e2e {
namespace {

// Colour 10 is ESC[92m, 11 ESC[96m, 12 ESC[91m and 7 ESC[39m; the bell is the tone.
TEST(ConsoleTest, ColoursAndBellOnATerminal) {
  const std::string reset = "\x1B[39m";
  const std::string tooLong = "YES" + std::string(253, ' ') + "\r\n";
  const struct {
    const char* name;
    std::string answer;
    std::string output;
    std::vector<std::string> extra;
    std::string console;
    int exitCode;
  } cases[] = {
      {"accepted", "YES\r\n", "YES\r\n", {}, "\x1B[92mok " + reset + reset + "Ok " + reset + "\n" + reset, 0},
      {"wrong answer",
       "YES\r\n",
       "NO\r\n",
       {},
       "\x1B[91mwrong answer " + reset + reset + "Wrong response: NO <> YES " + reset + "\n" + reset,
       1},
      {"presentation error",
       "YES\r\n",
       "YES\r\nNO\r\n",
       {},
       "\x1B[91mwrong output format " + reset + reset + "Extra data in file " + reset + "\n" + reset,
       2},
      {"glyphs stay glyphs",
       "YES\r\n",
       "\a\x1B\r\n",
       {},
       "\x1B[91mwrong output format " + reset + reset + "Unknown response: •← " + reset + "\n" + reset,
       2},
      // A Fail ends at once, without setting the colour back after the line.
      {"fail",
       tooLong,
       "YES\r\n",
       {},
       "\a\x1B[91mFAIL " + reset + reset + "Line too long (ans.txt) " + reset + "\n",
       3},
      {"bad call",
       "YES\r\n",
       "YES\r\n",
       {"res.txt", "kvaro"},
       "\a\x1B[91mFAIL " + reset + reset + std::string(Usage) + " " + reset + "\n",
       3},
      {"accepted, result file", "YES\r\n", "YES\r\n", {"res.txt"}, "\n" + reset, 0},
      {"wrong answer, result file", "YES\r\n", "NO\r\n", {"res.txt", "-kvaro"}, "\n" + reset, 0},
      {"fail, result file", tooLong, "YES\r\n", {"res.txt"}, "\a\n", 3},
      {"unwritable result file", "YES\r\n", "NO\r\n", {"/dev/full"}, "\a\n", 3},
      // The verdict's own tone, then the one for the result file.
      {"fail, unwritable result file", tooLong, "YES\r\n", {"nodir/res.txt"}, "\a\a\n", 3},
  };
  for (const auto& c : cases) {
    Sandbox dir;
    dir.write("in.txt", "");
    dir.write("out.txt", c.output);
    dir.write("ans.txt", c.answer);
    Launch launch;
    launch.args = {"in.txt", "out.txt", "ans.txt"};
    launch.args.insert(launch.args.end(), c.extra.begin(), c.extra.end());
    launch.console = Console::Terminal;
    expectRun(runChecker(dir, launch), c.console, c.exitCode, c.name);
  }
}

// Colour 11, ESC[96m, is the library's own: an accepted verdict with more than
// blanks left in the output becomes a presentation error in cyan. The YES/NO
// checker finds such data itself, so a checker that leaves the final check to
// the library shows it.
TEST(ConsoleTest, CyanForDataLeftAfterAnAcceptedVerdict) {
  Sandbox dir;
  dir.write("in.txt", "");
  dir.write("out.txt", "1\nxyz");
  dir.write("ans.txt", "1\r\n");
  Launch launch;
  launch.program = INTEGERS_CHECKER_BINARY;
  launch.args = {"in.txt", "out.txt", "ans.txt"};
  launch.console = Console::Terminal;
  expectRun(runChecker(dir, launch),
            "\x1B[96mwrong output format \x1B[39m\x1B[39mExtra information in output file \x1B[39m\n\x1B[39m",
            2, "integers checker, extra output");
}


}  // namespace
}  // namespace e2e
