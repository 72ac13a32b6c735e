// The kattis protocol of validators on the fake platform: each way a run can
// end, and what leaves it: standard error and the exit code, 42 valid, 43
// invalid and 1 for the validator's own fault.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "checklib/validator.h"
#include "checklib/validator/validator_internal.h"
#include "tests/support/fake_platform.h"
#include "tests/support/run_to_exit.h"

namespace checklib {
namespace {

// Runs small validators over a test given on the standard input and checks how each run ends. Each
// row holds its own validator as a function, which is called with the validator object started on
// the fake platform. A rejected read or a faulty call ends the run inside that function; if the
// function returns, the run ends as valid. The exit code and console text are then compared, and
// no file may have been written.
TEST(KattisValidatorTest, EachEndOfARun) {
  struct Case {
    const char* name;
    std::string test;  // on the standard input
    std::function<void(Validator&)> validate;
    int exitCode;
    // Holds the "<utf8>" mark itself, so a valid run that says nothing still expects that mark.
    std::string console;
  };
  const Case cases[] = {
      {"valid, and nothing said", "7\n", [](Validator& in) {
         // A full validator: the number, its line end, then the end of data. The rows that fail
         // need not read to the end, as the run stops at the failing call.
         in.readInt(1, 10);
         in.readLineEnd();
         in.readEnd();
       },
       42, "<utf8>"},
      {"invalid, with where", "70\n", [](Validator& in) { in.readInt(1, 10); }, 43,
       "<utf8>line 1, column 1: integer 70 is out of range [1, 10]\n"},
      {"the validator's own rejection", "7\n", [](Validator& in) { in.fail("graph is not connected"); }, 43,
       "<utf8>graph is not connected\n"},
      {"the validator's fault", "7\n", [](Validator& in) { in.readInt(10, 1); }, 1,
       "<utf8>validator error: readInt: empty range [10, 1]\n"},
      {"a named read's fault", "7\n", [](Validator& in) { in.readInts(2, 10, 1, "a"); }, 1,
       "<utf8>validator error: readInts: empty range [10, 1]\n"},
      {"the reason", "07\n", [](Validator& in) { in.readInt(1, 10, "n"); }, 43,
       "<utf8>line 1, column 1: expected an integer n, found \"07\" (leading zero)\n"},
      {"beyond int64", "99999999999999999999\n", [](Validator& in) { in.readInt(1, 10); }, 43,
       "<utf8>line 1, column 1: integer 99999999999999999999 is out of range [1, 10]\n"},
      {"too few", "1 2\n", [](Validator& in) { in.readInts(3, 1, 10); }, 43,
       "<utf8>too few integers on line 1: expected 3, found 2\n"},
      {"after the last line", "7\n", [](Validator& in) {
         in.readInt(1, 10);
         in.readLineEnd();
         in.readInt(1, 10);
       },
       43, "<utf8>after line 1: expected an integer, found the end of data\n"},
      {"ensure", "7\n", [](Validator& in) { in.ensure(in.readInt(1, 10) % 2 == 0, "7 is odd"); }, 43,
       "<utf8>7 is odd\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fake::FakePlatform fake;
    fake.setStandardInput(c.test);
    // Every row gets an argument, and none of the expected results reflects it.
    fake.setArguments({"--flag"});
    // Started inside the function, so that an exit during the start or the reads is caught alike.
    const fake::Outcome outcome = fake::runToExit(fake, [&] { c.validate(startValidatorOnPlatform()); });
    EXPECT_EQ(c.exitCode, outcome.exitCode);
    EXPECT_EQ(c.console, outcome.console);
    EXPECT_TRUE(outcome.written.empty());
  }
}

}  // namespace
}  // namespace checklib
