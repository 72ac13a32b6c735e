#include "tokens/compare_tokens.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "tests/support/fake_platform.h"
#include "tests/support/run_to_exit.h"

namespace tokens {
namespace {

struct Case {
  std::vector<std::string> options;
  std::string answer, output;
  int exitCode;  // classic, no result file
};

fake::Outcome compare(const Case& c, std::size_t chunk) {
  fake::FakePlatform fake;
  fake.setChunkSize(chunk);
  fake.addFile("in", "");
  fake.addFile("ans", c.answer);
  fake.addFile("out", c.output);
  std::vector<std::string> arguments{"in", "out", "ans"};
  arguments.insert(arguments.end(), c.options.begin(), c.options.end());
  fake.setArguments(arguments);
  return fake::runToExit(fake, [] {
    checklib::acceptOptions();
    checklib::startUp();
    compareTokens(checklib::packageFlags());
  });
}

// The window a token is read from ends wherever a chunk of the file ends:
// in a token, in white space, between a CR and its LF. Every chunking gives
// the outcome of the whole file at once.
TEST(CompareTokensTest, EveryChunkingGivesTheSameOutcome) {
  const std::vector<std::string> spaces{"--space-change-sensitive"};
  const std::vector<std::string> reals{"--float-tolerance", "1e-6"};
  const Case cases[] = {
      {{}, "alpha beta\r\ngamma 12345678901\n", "alpha\n beta gamma\t12345678901", 0},
      {{}, "alpha beta gamma\n", "alpha beta gamm\n", 1},
      {{}, "alpha beta\n", "alpha betagamma\n", 1},
      {{}, "alpha\n", "alpha\n\n  \n beta\n", 2},
      {{}, "alpha beta\n", "alpha\n\n\n", 2},
      {spaces, "alpha  beta\r\n\r\ngamma\n", "alpha  beta\r\n\r\ngamma\n", 0},
      {spaces, "alpha  beta\r\n\r\ngamma\n", "alpha  beta\r\n\n\ngamma\n", 2},
      {spaces, "alpha  beta\n", "alpha   beta\n", 2},
      {spaces, "alpha\n", "alpha", 2},
      {reals, "1.25 2.5e-3 word 1000000\n", "1.2500001\n0.0025 WORD 1000000.5", 0},
      {reals, "1.25 2.5e-3\n", "1.25 0.0026\n", 1},
  };
  for (const Case& c : cases) {
    const fake::Outcome whole = compare(c, 4096);
    EXPECT_EQ(c.exitCode, whole.exitCode) << c.output << whole.console;
    for (const std::size_t chunk : {1u, 2u, 3u, 5u, 8u, 9u}) {
      const fake::Outcome cut = compare(c, chunk);
      EXPECT_EQ(whole.exitCode, cut.exitCode) << c.output << ", chunks of " << chunk;
      EXPECT_EQ(whole.console, cut.console) << c.output << ", chunks of " << chunk;
    }
  }
}

}  // namespace
}  // namespace tokens
