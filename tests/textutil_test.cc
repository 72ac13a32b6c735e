#include "textutil/textutil.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/hex.h"

namespace checklib {
namespace {

using fake::hex;

std::string trim(std::string_view text) { return std::string(trimSpaces(text).view()); }
std::string upper(std::string_view text) { return std::string(upperCase866(text).view()); }

TEST(TextTest, JoiningKeepsTheFirst255Bytes) {
  const Text255 left(std::string(250, 'a'));
  const Text255 joined = left + "0123456789";
  EXPECT_EQ(255u, joined.size());
  EXPECT_EQ(std::string(250, 'a') + "01234", joined.view());
  EXPECT_EQ(255u, Text255(std::string(300, 'x')).size());
}

TEST(TextTest, ComparisonIsByteWiseAndLengthSensitive) {
  EXPECT_TRUE(Text255("YES") == Text255("YES"));
  EXPECT_FALSE(Text255("YES") == Text255("YES "));
  EXPECT_FALSE(Text255("YES") == Text255("yes"));
  EXPECT_TRUE(Text255(std::string_view("\0A", 2)) == Text255(std::string_view("\0A", 2)));
  EXPECT_FALSE(Text255(std::string_view("\0A", 2)) == Text255("A"));
}

TEST(TrimSpacesTest, RemovesOnlySurroundingSpaces) {
  struct Case {
    std::string_view in, out;
  };
  const Case cases[] = {
      {"  yes  ", "yes"}, {"   ", ""},      {"", ""},          {"\tNO", "\tNO"},
      {"NO\t ", "NO\t"},  {" a b ", "a b"}, {"x", "x"},        {"\r YES", "\r YES"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.out, trim(c.in)) << hex(c.in);
}

TEST(UpperCase866Test, RaisesLatinAndCyrillicLettersOnly) {
  struct Case {
    std::string_view in, out;
  };
  const Case cases[] = {
      {"Yes", "YES"},     {"az", "AZ"},       {"`{", "`{"},       {"\xA0", "\x80"},
      {"\xAF", "\x8F"},   {"\xE0", "\x90"},   {"\xEF", "\x9F"},   {"\xF1", "\xF1"},
      {"\x80", "\x80"},   {"\x9F", "\x9F"},   {"\xB0", "\xB0"},   {"\xDF", "\xDF"},
      {"\xF0", "\xF0"},   {"\xA0\xEF", "\x80\x9F"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.out, upper(c.in)) << hex(c.in);
}

}  // namespace
}  // namespace checklib
