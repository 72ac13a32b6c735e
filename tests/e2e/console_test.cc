// The verdict line on standard error: code page 866 text shown as UTF-8,
// colours and the bell only on a terminal, and no death by a broken pipe.
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "tests/e2e/e2e_support.h"

namespace e2e {
namespace {

using std::string_literals::operator""s;

// Every byte of a quoted name or line is one glyph of the PC screen.
TEST(ConsoleTest, ShowsBytesAsCodePage866Glyphs) {
  std::string controls;
  for (unsigned char b = 0x01; b <= 0x1F; ++b) controls.push_back(static_cast<char>(b));
  controls.push_back('\x7F');
  std::string printable;
  for (unsigned char b = 0x20; b <= 0x7E; ++b) printable.push_back(static_cast<char>(b));
  std::string high;
  for (unsigned b = 0x80; b <= 0xFF; ++b) high.push_back(static_cast<char>(b));

  const struct {
    const char* name;
    std::string missingOutput;  // quoted by "File not found "
    std::string console;
  } cases[] = {
      // The bell, escape, CR and LF in a name are glyphs too, never controls.
      {"control bytes", controls, "wrong output format File not found ☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼⌂ \n"},
      {"printable ASCII", printable, "wrong output format File not found " + printable + " \n"},
      {"high half", high,
       "wrong output format File not found "
       "АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдежзийклмноп"
       "░▒▓│┤╡╢╖╕╣║╗╝╜╛┐└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀"
       "рстуфхцчшщъыьэюяЁёЄєЇїЎў°∙·√№¤■\u00A0 \n"},
  };
  for (const auto& c : cases) {
    Sandbox dir;
    dir.write("in.txt", "");
    dir.write("ans.txt", "YES\r\n");
    Launch launch;
    launch.args = {"in.txt", c.missingOutput, "ans.txt"};
    expectRun(runChecker(dir, launch), c.console, 2, c.name);
  }
}

TEST(ConsoleTest, ShowsContestantBytesAsGlyphs) {
  const struct {
    const char* name;
    std::string output;
    std::string console;
  } cases[] = {
      {"smiley", "MAYBE\x01\r\n", "wrong output format Unknown response: MAYBE☺ \n"},
      {"NUL is a blank", "MA\0YBE\r\n"s, "wrong output format Unknown response: MA YBE \n"},
      {"bell and escape", "\a\x1B[91m\r\n", "wrong output format Unknown response: •←[91M \n"},
      {"Cyrillic upper-cased, box drawing kept", "\xE0\xF1\xB0\r\n",
       "wrong output format Unknown response: Рё░ \n"},
  };
  for (const auto& c : cases) {
    Sandbox dir;
    expectRun(judge(dir, c.output, "YES\r\n"), c.console, 2, c.name);
  }
}

// A judge that stops reading standard error must still get the right verdict.
TEST(ConsoleTest, BrokenPipeKeepsTheExitCode) {
  const struct {
    const char* name;
    std::vector<std::string> extra;
    int exitCode;
    bool writesResult;
  } cases[] = {
      {"wrong answer", {}, 1, false},
      {"bad call", {"res.txt", "kvaro"}, 3, false},
      {"wrong answer, result file", {"res.txt"}, 0, true},
  };
  for (const auto& c : cases) {
    Sandbox dir;
    writeWrongAnswerTest(dir);
    Launch launch;
    launch.args = {"in.txt", "out.txt", "ans.txt"};
    launch.args.insert(launch.args.end(), c.extra.begin(), c.extra.end());
    launch.console = Console::ClosedPipe;
    expectRun(runChecker(dir, launch), "", c.exitCode, c.name);
    if (c.writesResult) {
      EXPECT_EQ(dir.read("res.txt"),
                ".Quivrel Result Number = 1\r\n.Result name (optional) = wrong answer \r\n"
                ".Check Comments = Wrong response: NO <> YES\r\n")
          << c.name;
    }
  }
}

}  // namespace
}  // namespace e2e
