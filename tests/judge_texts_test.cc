// The UTF-8 texts the kattis and cms protocols build for their judges.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "checklib/checklib.h"
#include "checklib/protocols/protocol.h"
#include "tests/support/hex.h"

namespace checklib::protocol {
namespace {

using fake::hex;

TEST(Utf8TextTest, CharactersU007FToU00BFBecomeReplacementCharacters) {
  struct Case {
    std::string_view text;
    std::string_view kept;
  };
  const Case cases[] = {
      {"plain", "plain"},
      {"\x7F", "\xEF\xBF\xBD"},
      {"a\xC2\x80z", "a\xEF\xBF\xBDz"},
      {"\xC2\xBF\xC2\xA0", "\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"\xC3\x80\xD0\xBE", "\xC3\x80\xD0\xBE"},                   // U+00C0 and beyond stand
      {"\xE2\x86\x92\x7F\xE2\x98\xBA", "\xE2\x86\x92\xEF\xBF\xBD\xE2\x98\xBA"},
  };
  for (const Case& c : cases) {
    Utf8Text text;
    text.append(c.text);
    text.replaceCharacters0x7FTo0xBF();
    EXPECT_EQ(hex(c.kept), hex(text.view())) << hex(c.text);
  }
}

TEST(Utf8TextTest, ABeginningThatCmsWouldTranslateIsShownAsText) {
  struct Case {
    std::string_view text;
    std::string_view shown;
  };
  const Case cases[] = {
      {"translate:success", "translate\xEF\xBC\x9Asuccess"},
      {"translate:", "translate\xEF\xBC\x9A"},
      {"translate:no such text", "translate\xEF\xBC\x9Ano such text"},  // CMS would warn and show it
      {" translate:wrong", " translate\xEF\xBC\x9Awrong"},              // white space CMS strips first
      {"\xE3\x80\x80\xE2\x80\x83translate:partial", "\xE3\x80\x80\xE2\x80\x83translate\xEF\xBC\x9Apartial"},
      {"\xE2\x97\x8Btranslate:success", "\xE2\x97\x8Btranslate:success"},  // a tab's glyph is not white space
      {"\xE2\x80\x8Btranslate:success", "\xE2\x80\x8Btranslate:success"},  // nor is U+200B
      {"Translate:success", "Translate:success"},
      {"translate success", "translate success"},
      {"translat", "translat"},
      {"see translate:success", "see translate:success"},
      {"", ""},
  };
  for (const Case& c : cases) {
    Utf8Text text;
    text.append(c.text);
    text.disarmTranslatePrefix();
    EXPECT_EQ(hex(c.shown), hex(text.view())) << hex(c.text);
  }
}

TEST(Utf8TextTest, Cp866TextAsTheConsoleShowsIt) {
  std::string printable;
  for (char c = 0x20; c < 0x7F; ++c) printable += c;
  struct Case {
    std::string text;
    std::string_view shown;
  };
  const Case cases[] = {
      {printable, printable},
      {"\x01\x1A\x7F", "\xE2\x98\xBA\xE2\x86\x92\xE2\x8C\x82"},
      {"\x80\xAE\xFF", "\xD0\x90\xD0\xBE\xC2\xA0"},
  };
  for (const Case& c : cases) {
    Utf8Text text;
    text.appendShown(c.text, TextEncoding::Cp866);
    EXPECT_EQ(hex(c.shown), hex(text.view())) << hex(c.text);
  }
}

}  // namespace
}  // namespace checklib::protocol
