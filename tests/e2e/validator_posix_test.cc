// A validator whose standard input cannot be read: closed, or a directory.
// Both are the validator's run gone wrong, never a verdict on a test. (The
// Windows launcher can neither close a standard descriptor nor give a
// directory as one.)
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "tests/e2e/e2e_support.h"

namespace {

TEST(ValidatorStandardInputPosixTest, ClosedOrADirectoryIsAFault) {
  constexpr std::string_view Message = "validator error: Cannot read the test from standard input";
  struct Way {
    std::string_view name;
    bool closed;
  };
  for (const Way way : {Way{"closed", true}, Way{"a directory", false}}) {
    e2e::Sandbox dir;
    dir.makeDir("tests");
    e2e::Launch launch;
    if (way.closed) {
      launch.closedDescriptors = {0};
    } else {
      launch.standardInput = "tests";
    }
    const std::string label(way.name);
    launch.program = APLUSB_VALIDATOR_CLASSIC;
    e2e::expectRun(e2e::runChecker(dir, launch), "FAIL " + std::string(Message) + " \n", 5, label + ", classic");
    launch.program = APLUSB_VALIDATOR_KATTIS;
    e2e::expectRun(e2e::runChecker(dir, launch), std::string(Message) + "\n", 1, label + ", kattis");
  }
}

}  // namespace
