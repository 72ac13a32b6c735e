// The example validators and a validator that misuses the library, run as
// judges run validators (the test on standard input), in both protocols:
// classic ("ok" or "FAIL" on standard error, exit 0 or 3; 5 for the
// validator's own faults) and kattis (exit 42 or 43, the message alone on
// standard error; 1 for the validator's own faults).
#include <gtest/gtest.h>

#include <cstddef>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "tests/e2e/e2e_support.h"
#include "tests/support/validator_cases.h"

namespace {

struct Programs {
  std::string_view classic;
  std::string_view kattis;
};

constexpr Programs AplusB{APLUSB_VALIDATOR_CLASSIC, APLUSB_VALIDATOR_KATTIS};
constexpr Programs Graph{GRAPH_VALIDATOR_CLASSIC, GRAPH_VALIDATOR_KATTIS};
constexpr Programs LibraryUser{LIBRARY_USER_VALIDATOR_CLASSIC, LIBRARY_USER_VALIDATOR_KATTIS};

e2e::Run validate(std::string_view program, std::string_view test, const std::vector<std::string>& args = {}) {
  e2e::Sandbox dir;
  dir.write("test.in", test);
  e2e::Launch launch;
  launch.program = std::string(program);
  launch.args = args;
  launch.standardInput = "test.in";
  return e2e::runChecker(dir, launch);
}

// The bytes of a sample test of the examples.
std::string sampleBytes(std::string_view name) {
  std::ifstream file(std::string(VALIDATOR_EXAMPLES) + "/" + std::string(name), std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

struct Case {
  std::string_view sample;
  std::string_view message;  // empty: valid
  std::string_view comment;  // of a valid test, in the classic protocol
};

void expectBothProtocols(const Programs& programs, const Case& c) {
  const std::string test = sampleBytes(c.sample);
  ASSERT_FALSE(test.empty()) << c.sample;
  const std::string label(c.sample);
  if (c.message.empty()) {
    e2e::expectRun(validate(programs.classic, test), "ok " + std::string(c.comment) + " \n", 0, label + ", classic");
    e2e::expectRun(validate(programs.kattis, test), "", 42, label + ", kattis");
  } else {
    e2e::expectRun(validate(programs.classic, test), "FAIL " + std::string(c.message) + " \n", 3, label + ", classic");
    e2e::expectRun(validate(programs.kattis, test), std::string(c.message) + "\n", 43, label + ", kattis");
  }
}

TEST(ValidatorExamplesTest, AplusBValidatesItsSamples) {
  const Case cases[] = {
      {"aplusb_sample/valid.txt", "", "valid"},
      {"aplusb_sample/crlf.txt", R"(line 1, column 2: expected a line end, found "\r")", ""},
      {"aplusb_sample/out_of_range.txt",
       "line 3, column 13: integer 1000000001 is out of range [-1000000000, 1000000000]", ""},
      {"aplusb_sample/two_spaces.txt", R"(line 2, column 3: expected an integer, found " ")", ""},
      {"aplusb_sample/no_final_line_end.txt", "line 4, column 4: expected a line end, found the end of data", ""},
  };
  for (const Case& c : cases) expectBothProtocols(AplusB, c);
}

TEST(ValidatorExamplesTest, GraphValidatorChecksWhatTheFormatCannotSay) {
  const Case cases[] = {
      {"graph_sample/valid.txt", "", "4 vertices, 4 edges"},
      {"graph_sample/repeated_edge.txt", "edge 1-2 is given twice", ""},
      {"graph_sample/loop.txt", "line 3: edge 2-2 is a loop", ""},
      {"graph_sample/disconnected.txt", "the graph is not connected: 2 components", ""},
  };
  for (const Case& c : cases) expectBothProtocols(Graph, c);
}

// The strict-format table, through the example itself: every mistake with
// its exact message, in both protocols.
TEST(ValidatorExamplesTest, AplusBRejectsEveryMistakeOfTheTable) {
  for (const fake::ValidatorCase& c : fake::AplusBCases) {
    const std::string label(c.name);
    if (c.message.empty()) {
      e2e::expectRun(validate(AplusB.classic, c.data), "ok valid \n", 0, label + ", classic");
      e2e::expectRun(validate(AplusB.kattis, c.data), "", 42, label + ", kattis");
    } else {
      e2e::expectRun(validate(AplusB.classic, c.data), "FAIL " + std::string(c.message) + " \n", 3,
                     label + ", classic");
      e2e::expectRun(validate(AplusB.kattis, c.data), std::string(c.message) + "\n", 43, label + ", kattis");
    }
  }
}

TEST(ValidatorNetTest, NoWayOutButAVerdictIsValid) {
  struct Way {
    std::string_view how;
    std::string_view comment;
  };
  const Way ways[] = {
      {"return", "validator error: Validator ended without a verdict"},
      {"exit", "validator error: Validator ended without a verdict"},
      {"throw", "validator error: Validator ended without a verdict: out of cheese"},
      {"terminate", "validator error: Validator ended without a verdict"},
#if !defined(_WIN32)  // msvcrt has no quick_exit
      {"quick-exit", "validator error: Validator ended without a verdict"},
#endif
  };
  for (const Way& way : ways) {
    const std::string label(way.how);
    e2e::expectRun(validate(LibraryUser.classic, "5\n", {std::string(way.how)}),
                   "FAIL " + std::string(way.comment) + " \n", 5, label + ", classic");
    e2e::expectRun(validate(LibraryUser.kattis, "5\n", {std::string(way.how)}), std::string(way.comment) + "\n", 1,
                   label + ", kattis");
  }
  e2e::expectRun(validate(LibraryUser.classic, "5\n"), "ok one digit \n", 0, "valid, classic");
  e2e::expectRun(validate(LibraryUser.kattis, "5\n"), "", 42, "valid, kattis");
}

// Reads that ask for more than the reader holds: a word limit far above its
// cap once wrote past the word's memory, and a declared count once took its
// memory before a number was read.
TEST(ValidatorLimitsTest, ACapOrADeclaredCountNeverOutgrowsTheReader) {
  struct LimitCase {
    std::string_view how;
    std::string test;
    std::string_view message;  // empty: valid
    std::string_view comment;
  };
  constexpr std::size_t Cap = 16777216;  // the longest word a validator holds
  const std::string longer = "line 1, column 1: word longer than 16777216 bytes";
  // NOLINTBEGIN(bugprone-string-constructor): words of the cap's size, on purpose
  const LimitCase cases[] = {
      {"long-word", std::string(Cap, 'a') + "\n", "", "a word of 16777216 bytes"},
      {"long-word", std::string(Cap + 1, 'a') + "\n", longer, ""},
      {"long-word", std::string(Cap + 4096, 'a') + "\n", longer, ""},
      {"declared-count", "1000000000\n1 2 3\n", "too few integers on line 2: expected 1000000000, found 3", ""},
      {"declared-count", "3\n1 2 3\n", "", "counted"},
  };
  // NOLINTEND(bugprone-string-constructor)
  for (const LimitCase& c : cases) {
    const std::string label = std::string(c.how) + ", " + std::to_string(c.test.size()) + " bytes";
    const std::vector<std::string> args = {std::string(c.how)};
    if (c.message.empty()) {
      e2e::expectRun(validate(LibraryUser.classic, c.test, args), "ok " + std::string(c.comment) + " \n", 0,
                     label + ", classic");
      e2e::expectRun(validate(LibraryUser.kattis, c.test, args), "", 42, label + ", kattis");
    } else {
      e2e::expectRun(validate(LibraryUser.classic, c.test, args), "FAIL " + std::string(c.message) + " \n", 3,
                     label + ", classic");
      e2e::expectRun(validate(LibraryUser.kattis, c.test, args), std::string(c.message) + "\n", 43,
                     label + ", kattis");
    }
  }
}

// The package format passes the validator flags of its own; the classic
// protocol passes none.
TEST(ValidatorProtocolTest, FlagsReachTheKattisValidatorOnly) {
  const std::vector<std::string> args = {"flags", "case_sensitive", "n_max=10"};
  e2e::expectRun(validate(LibraryUser.kattis, "5\n", args), "flags: flags case_sensitive n_max=10\n", 43,
                 "kattis");
  e2e::expectRun(validate(LibraryUser.classic, "5\n", args), "FAIL flags: \n", 3, "classic");
}

TEST(ValidatorProtocolTest, KattisMessagesAreUtf8) {
  e2e::expectRun(validate(LibraryUser.kattis, "5\n", {"fail"}), "\xD0\xBD\xD0\xB5\xD1\x82: not connected\n", 43,
                 "kattis");
}

}  // namespace
