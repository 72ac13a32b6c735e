// UTF-8 texts: the console's rendering, the XML result form, upper-casing and
// a whole run started with TextEncoding::Utf8.
#include "textutil/utf8.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "checklib/checklib.h"
#include "checklib/verdict/run_settings_internal.h"
#include "textutil/judge_texts.h"
#include "platform/platform.h"
#include "tests/support/fake_platform.h"
#include "tests/support/hex.h"
#include "tests/support/run_to_exit.h"

namespace checklib {
namespace {

using fake::hex;

std::string rendered(std::string_view text) {
  std::string out;
  platform::renderUtf8Console(text, [&out](std::string_view piece) { out.append(piece); });
  return out;
}

constexpr std::string_view Fffd = "\xEF\xBF\xBD";

TEST(Utf8ConsoleTest, ValidTextAsItIsControlsAsGlyphsTheRestAsReplacement) {
  struct Case {
    std::string_view in;
    std::string out;
  };
  const std::string fffd(Fffd);
  const Case cases[] = {
      {"plain ASCII ~", "plain ASCII ~"},
      {"\xD0\xBE\xD1\x88", "\xD0\xBE\xD1\x88"},    // two-byte letters
      {"\xE2\x82\xAC", "\xE2\x82\xAC"},            // three bytes
      {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},    // four bytes
      {"\xF4\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF"},    // U+10FFFF, the last
      {"\xC2\xA0", "\xC2\xA0"},                    // U+00A0, just past the C1 controls
      {std::string_view("\x00\x01\t\x1F\x7F", 5),  // C0 and DEL: code page 866's glyphs
       " \xE2\x98\xBA\xE2\x97\x8B\xE2\x96\xBC\xE2\x8C\x82"},
      {"\x0B\x0C", "\xE2\x99\x82\xE2\x99\x80"},  // VT and FF, which end a line in Unicode
      {"\xC2\x80", fffd},                        // C1 controls
      {"\xC2\x85", fffd},                        // NEL among them
      {"\xC2\x9F", fffd},
      {"\xE2\x80\xA8", fffd},  // the line and paragraph separators
      {"\xE2\x80\xA9", fffd},
      {"\xE2\x80\xA7", "\xE2\x80\xA7"},  // their neighbours stand
      {"\xE2\x80\xAA", "\xE2\x80\xAA"},
      {"\x80", fffd},             // a stray continuation byte
      {"\xC0\xAF", fffd + fffd},  // overlong forms
      {"\xE0\x80\xAF", fffd + fffd + fffd},
      {"\xED\xA0\x80", fffd + fffd + fffd},             // a surrogate
      {"\xF4\x90\x80\x80", fffd + fffd + fffd + fffd},  // beyond U+10FFFF
      {"\xF8\xFF", fffd + fffd},
      {"\xE2\x82"
       "A",
       fffd + fffd + "A"},    // cut short by another character
      {"a\xD0", "a" + fffd},  // cut short by the end
  };
  for (const Case& c : cases) EXPECT_EQ(hex(c.out), hex(rendered(c.in))) << hex(c.in);
}

#if !defined(_WIN32)
// The POSIX platform's console, through a whole run in a child: the missing
// output's name is quoted in the verdict. (Through the library alone: the
// platform is built without RTTI, which UBSan's checks of calls made here
// would need.)
[[noreturn]] void showOnTheSystemConsole(bool utf8) {
  char program[] = "checker";
  char input[] = "missing-input";
  char output[] = "[\xC2\x85\xD0\xBE\x01]";
  char answer[] = "missing-answer";
  char* argv[] = {program, input, output, answer, nullptr};
  platform::startPlatform(4, argv);
  startUp(utf8 ? TextEncoding::Utf8 : TextEncoding::Cp866);
  finish(ResultCode::Fail, "started");
}

TEST(Utf8ConsoleDeathTest, PosixConsoleRendersUtf8OnceTold) {
  EXPECT_EXIT(showOnTheSystemConsole(true), testing::ExitedWithCode(2),
              testing::HasSubstr("File not found [\xEF\xBF\xBD\xD0\xBE\xE2\x98\xBA] \n"));
  EXPECT_EXIT(
      showOnTheSystemConsole(false), testing::ExitedWithCode(2),
      testing::HasSubstr("File not found [\xE2\x94\xAC\xD0\x95\xE2\x95\xA8\xE2\x95\x9B\xE2\x98\xBA] \n"));
}
#endif

std::string escaped(std::string_view text, TextEncoding encoding) {
  ResultText file;
  writeEscaped(file, Text255(text), encoding);
  return std::string(file.view());
}

TEST(Utf8XmlTest, NonAsciiCharactersBecomeReferencesInvalidBytesQuestionMarks) {
  struct Case {
    std::string_view in;
    std::string_view utf8;
    std::string_view cp866;
  };
  const Case cases[] = {
      {"\xD0\xBE", "&#x43E;", "??"},
      {"\xE2\x82\xAC", "&#x20AC;", "???"},
      {"\xF0\x9F\x98\x80", "&#x1F600;", "????"},
      {"\xC2\x85", "&#x85;", "??"},
      {"\xEF\xBF\xBF", "???", "???"},  // U+FFFF is no XML character
      {"\xEF\xBF\xBD", "&#xFFFD;", "???"},
      {"\x80"
       "a\xC0\xAF",
       "?a??", "?a??"},
      {"a&b<\x01]]>", "a&amp;b&lt;.]]&gt;", "a&amp;b&lt;.]]&gt;"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.utf8, escaped(c.in, TextEncoding::Utf8)) << hex(c.in);
    EXPECT_EQ(c.cp866, escaped(c.in, TextEncoding::Cp866)) << hex(c.in);
  }
}

TEST(Utf8UpperCaseTest, OnlyAsciiLettersWithUtf8) {
  const std::string_view text = "yes \xE0\xA0\xD0\xBE";  // 866 "ра", or UTF-8 "о" after a lone byte
  runSettings.textEncoding = TextEncoding::Utf8;
  EXPECT_EQ(hex("YES \xE0\xA0\xD0\xBE"), hex(upperCase(text).view()));
  runSettings.textEncoding = TextEncoding::Cp866;
  EXPECT_EQ(hex("YES \x90\x80\xD0\xBE"), hex(upperCase(text).view()));
}

// A run started for UTF-8: the console is told, and the XML result carries
// the contestant's word as a reference.
TEST(Utf8RunTest, StartUpSwitchesTheConsoleAndTheResultForm) {
  struct Case {
    TextEncoding encoding;
    std::string console;
    std::string result;
  };
  const Case cases[] = {
      {TextEncoding::Utf8, "<utf8>\n<7>",
       "<result outcome = \"wrong-answer\">line 1: expected an integer, found \"&#x43E;\"</result>\r\n"},
      {TextEncoding::Cp866, "\n<7>",
       "<result outcome = \"wrong-answer\">line 1: expected an integer, found \"??\"</result>\r\n"},
  };
  for (const Case& c : cases) {
    fake::FakePlatform fake;
    fake.addFile("in", "1\n");
    fake.addFile("out", "\xD0\xBE\n");
    fake.addFile("ans", "1\n");
    fake.setArguments({"in", "out", "ans", "res", "-kvaro"});
    const TextEncoding encoding = c.encoding;
    const fake::Outcome outcome = fake::runToExit(fake, [encoding] {
      startUp(encoding);
      const std::string_view word = outputFile.readWord();
      finish(ResultCode::WrongAnswer, text("line 1: expected an integer, found \"", word, "\""));
    });
    EXPECT_EQ(0, outcome.exitCode);
    EXPECT_EQ(c.console, outcome.console);  // a result file is named: only the line end
    EXPECT_EQ(c.result, outcome.file("res"));
  }
}

}  // namespace
}  // namespace checklib
