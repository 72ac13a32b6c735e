#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "checklib/checklib.h"
#include "tests/support/fake_platform.h"
#include "tests/support/run_to_exit.h"

namespace checklib {
namespace {

// The words and values below are those of glibc's sscanf("%lf%10s") with
// the finite test of the package format's default validator, word for word.
TEST(PackageRealTest, ReadsAsTheDefaultValidatorReads) {
  struct Case {
    std::string_view word;
    std::optional<double> value;
  };
  const Case cases[] = {
      {"1", 1},          {"-2.5", -2.5},   {"+.5", 0.5},      {"5.", 5},         {"00.5", 0.5},
      {"1.5e+3", 1500},  {"1.e5", 1e5},    {"1E-2", 0.01},    {"0x10", 16},      {"0X1P3", 8},
      {"0x1.8", 1.5},    {"0x.8", 0.5},    {"0x1.", 1},       {"-0x1p-1", -0.5}, {"1e", 1},
      {"1e+", 1},        {"-1e", -1},      {"1.5e-", 1.5},    {"0x1p", 1},       {"0x1p+", 1},
      {"1e-400", 0},     {"0x1p-1080", 0}, {"1e400", {}},     {"inf", {}},       {"infinity", {}},
      {"nan", {}},       {"nan(12)", {}},  {"", {}},          {"+", {}},         {"-", {}},
      {".", {}},         {".e1", {}},      {"e5", {}},        {"0x", {}},        {"0x.p1", {}},
      {"0xg", {}},       {"0x1g", {}},     {"1e5x", {}},      {"1ee5", {}},      {"1e5e", {}},
      {"1..2", {}},      {"--1", {}},      {"+-1", {}},       {"1,5", {}},       {"1.5abc", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(c.value, packageReal(c.word)) << '"' << c.word << '"';
}

TEST(RealsAgreeTest, EitherToleranceAsThePackageFormatComputesIt) {
  constexpr double Largest = std::numeric_limits<double>::max();
  constexpr double Nan = std::numeric_limits<double>::quiet_NaN();
  constexpr double Inf = std::numeric_limits<double>::infinity();
  struct Case {
    double expected, found, absolute, relative;
    bool agree;
  };
  const Case cases[] = {
      {1, 1.0000005, 1e-6, -1, true},
      {1, 1.000002, 1e-6, 1e-6, false},
      // No slack: the difference as rounded is above the bound.
      {0.5, 0.500001, 1e-6, 1e-6, false},
      {1e6, 1e6 + 0.5, -1, 1e-6, true},
      {1e6, 1e6 + 2, 1, 1e-6, false},
      {0, 1e-7, 1e-6, -1, true},
      {0, 1e-7, -1, 0.5, false},
      {-2, -2.000001, -1, 1e-6, true},
      {5, 5, -1, -1, false},
      // Near the largest double the difference overflows unless scaled.
      {Largest, -Largest, -1, 3, true},
      {Largest, -Largest, -1, 1.5, false},
      {Largest, Largest * (1 - 1e-9), -1, 1e-6, true},
      {Largest, Largest * (1 - 1e-5), 1e300, 1e-6, false},
      {Nan, Nan, 1, 1, false},
      {1, Nan, 1, 1, false},
      {Inf, Inf, 1, 1, false},
      {Inf, 1, 1, 1, false},
      {1, -Inf, 1e308, 1e308, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.agree, realsAgree(c.expected, c.found, c.absolute, c.relative))
        << c.expected << " " << c.found << " " << c.absolute << " " << c.relative;
  }
}

// The flags read by a classic checker that takes options, shown as the
// comment of its verdict.
fake::Outcome flagsOf(std::vector<std::string> arguments, bool accept = true) {
  fake::FakePlatform fake;
  fake.addFile("in", "");
  fake.addFile("out", "");
  fake.addFile("ans", "");
  fake.setArguments(std::move(arguments));
  return fake::runToExit(fake, [accept] {
    if (accept) acceptOptions();
    startUp();
    const PackageFlags flags = packageFlags();
    finish(ResultCode::WrongAnswer, text(flags.caseSensitive ? "case " : "", flags.spaceChangeSensitive ? "space " : "",
                                         flags.absoluteTolerance, " ", flags.relativeTolerance,
                                         flags.comparesReals() ? " reals" : ""));
  });
}

std::string wrong(std::string_view comment) { return "<12>wrong answer <7><7>" + std::string(comment) + " <7>\n<7>"; }
std::string failed(std::string_view comment) { return "<tone><12>FAIL <7><7>" + std::string(comment) + " <7>\n"; }

TEST(PackageFlagsTest, EitherSpellingAfterTheFixedArguments) {
  struct Case {
    std::vector<std::string> arguments;
    std::string console;
  };
  const Case cases[] = {
      {{"in", "out", "ans"}, wrong("-1 -1")},
      {{"in", "out", "ans", "--case-sensitive"}, wrong("case -1 -1")},
      {{"in", "out", "ans", "--space-change-sensitive", "case_sensitive"}, wrong("case space -1 -1")},
      {{"in", "out", "ans", "--float-tolerance", "1e-6"}, wrong("1e-06 1e-06 reals")},
      {{"in", "out", "ans", "--float-absolute-tolerance", "0.5", "float_relative_tolerance", "0x1p-2"},
       wrong("0.5 0.25 reals")},
      {{"in", "out", "ans", "--float-relative-tolerance", "2", "--float-absolute-tolerance", "-1"},
       wrong("-1 2 reals")},
      {{"in", "out", "ans", "--float-tolerance", "1", "--float-tolerance", "-3"}, wrong("-3 -3")},
      {{"in", "out", "ans", "res", "-kvaro", "--float-tolerance", "1"}, "\n<7>"},
      {{"in", "out", "ans", "--float-tolerance"}, failed("\"--float-tolerance\" needs a real number, found nothing")},
      {{"in", "out", "ans", "--float-tolerance", "1e999"},
       failed("\"--float-tolerance\" needs a real number, found \"1e999\"")},
      {{"in", "out", "ans", "--float_tolerance", "1"}, failed("unknown flag \"--float_tolerance\"")},
      {{"in", "out", "ans", "--case-sensitive", "0.5"}, failed("unknown flag \"0.5\"")},
  };
  for (const Case& c : cases) {
    const fake::Outcome outcome = flagsOf(c.arguments);
    EXPECT_EQ(c.console, outcome.console) << c.arguments.back();
  }
}

// Without acceptOptions() the classic command line is what it always was.
TEST(PackageFlagsTest, NoOptionsUnlessAccepted) {
  const fake::Outcome named = flagsOf({"in", "out", "ans", "--case-sensitive"}, false);
  EXPECT_EQ("\n<7>", named.console);
  EXPECT_EQ(".Quivrel Result Number = 1\r\n.Result name (optional) = wrong answer \r\n.Check Comments = -1 -1\r\n",
            named.file("--case-sensitive"));
  const fake::Outcome usage = flagsOf({"in", "out", "ans", "res", "-kvaro", "--case-sensitive"}, false);
  EXPECT_EQ(3, usage.exitCode);
}

}  // namespace
}  // namespace checklib
