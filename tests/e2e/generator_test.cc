// The example generator, run as a setter runs one: its test is the same for
// the same arguments on every system (the lines below are written out once,
// on Linux, and hold under wine too), and the example validator accepts it.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "tests/e2e/e2e_support.h"

namespace {

e2e::Run generate(const e2e::Sandbox& dir, const std::vector<std::string>& args) {
  e2e::Launch launch;
  launch.program = GRAPH_GENERATOR;
  launch.args = args;
  e2e::Run run = e2e::runChecker(dir, launch);
  run.out = e2e::withLfLineEnds(run.out);
  run.err = e2e::withLfLineEnds(run.err);
  return run;
}

TEST(GeneratorTest, TheSameArgumentsGiveTheSameTest) {
  e2e::Sandbox dir;
  const e2e::Run first = generate(dir, {"5", "6", "1"});
  ASSERT_EQ(0, first.exitCode) << first.err;
  EXPECT_EQ("5 6\n1 3\n1 4\n2 1\n1 5\n4 3\n2 5\n", first.out);
  EXPECT_EQ(first.out, generate(dir, {"5", "6", "1"}).out);
  EXPECT_NE(first.out, generate(dir, {"5", "6", "2"}).out);
}

TEST(GeneratorTest, TheValidatorAcceptsItsTests) {
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"2", "1"}, {"100", "99", "x"}, {"300", "2000"}, {"60", "1770"}}) {
    e2e::Sandbox dir;
    const e2e::Run run = generate(dir, args);
    ASSERT_EQ(0, run.exitCode) << run.err;
    dir.write("test.in", run.out);
    e2e::Launch launch;
    launch.program = GRAPH_VALIDATOR_KATTIS;
    launch.standardInput = "test.in";
    e2e::expectRun(e2e::runChecker(dir, launch), "", 42, args[0] + " " + args[1]);
  }
}

TEST(GeneratorTest, ARequestThatCannotBeMetFails) {
  e2e::Sandbox dir;
  const e2e::Run run = generate(dir, {"4", "7"});
  EXPECT_EQ(1, run.exitCode);
  EXPECT_EQ("checklib::Random: graph(n, m) with m outside n-1..n(n-1)/2\n", run.err);
}

}  // namespace
