// checklib-run on the library's examples and on solutions written to earn
// each verdict: batch and interactive, under every judge, with the table,
// the JSON, the transcript and the exit codes it leaves.
#include <regex>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "tests/e2e/e2e_support.h"

namespace e2e {
namespace {

const std::string Solution = RUNNER_SOLUTION_BINARY;
const std::string Examples = EXAMPLES_DIR;

Run runJudge(const Sandbox& dir, const std::vector<std::string>& args) {
  Launch launch;
  launch.program = CHECKLIB_RUN_BINARY;
  launch.args = args;
  return runChecker(dir, launch);
}

// The JSON's verdict of its one test under every judge, as
// "Kattis DOMjudge CMS ejudge" verdict codes.
std::string judgeVerdicts(const std::string& json) {
  const std::regex judges(
      R"re("judges": \{"Kattis": "(\w+)", "DOMjudge": "(\w+)", "CMS": "(\w+)", "ejudge": "(\w+)"\})re");
  std::smatch match;
  if (!std::regex_search(json, match, judges)) return "no judges in: " + json;
  return match.str(1) + " " + match.str(2) + " " + match.str(3) + " " + match.str(4);
}

std::string commentOf(const std::string& json) {
  const std::regex comment(R"re("comment": "([^"]*)")re");
  std::smatch match;
  return std::regex_search(json, match, comment) ? match.str(1) : "no comment in: " + json;
}

struct Case {
  std::string label;
  std::vector<std::string> options;  // before "--"
  std::vector<std::string> solution;
  std::string verdicts;  // Kattis DOMjudge CMS ejudge
  std::string comment;   // a part of the shown comment
};

void expectCases(const Sandbox& dir, const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    std::vector<std::string> args = c.options;
    args.insert(args.end(), {"--judge", "all", "--json", "--"});
    args.insert(args.end(), c.solution.begin(), c.solution.end());
    const Run run = runJudge(dir, args);
    EXPECT_EQ(c.verdicts, judgeVerdicts(run.out)) << c.label << "\n" << run.err;
    EXPECT_NE(std::string::npos, commentOf(run.out).find(c.comment)) << c.label << ": " << commentOf(run.out);
    const bool passed = c.verdicts == "AC AC AC AC" || c.verdicts == "RUN RUN RUN RUN";
    EXPECT_EQ(passed ? 0 : 1, run.exitCode) << c.label;
  }
}

TEST(RunnerTest, BatchVerdicts) {
  Sandbox dir;
  dir.write("t.in", "1 2\n3\n");
  dir.write("t.ans", "1 2 3\n");
  const std::vector<std::string> test = {"--input", dir.fullPath("t.in"), "--answer", dir.fullPath("t.ans")};
  const auto with = [&test](std::vector<std::string> more) {
    more.insert(more.begin(), test.begin(), test.end());
    return more;
  };
  const std::string own = Examples + "/own_checker/sample/";
  const std::string yesNo = Examples + "/yes_no/";
  dir.write("fails.sh", "#!/bin/sh\necho broken >&2\nexit 3\n");
  dir.setMode("fails.sh", 0755);
  expectCases(dir, {
      {"copy, tokens", with({}), {Solution, "copy"}, "AC AC AC AC", "3 tokens"},
      {"wrong, tokens", with({}), {Solution, "wrong"}, "WA WA WA WA", "token 1: expected 1, found wrong"},
      {"slow", with({"--time-limit", "0.2"}), {Solution, "slow"}, "TLE TLE TLE TLE", "over the limit of 0.20 s"},
      {"idle", with({"--time-limit", "0.2", "--wall-limit", "0.4"}), {Solution, "idle"}, "TLE TLE TLE TLE",
       "idle: the solution was waiting"},
      {"crash", with({}), {Solution, "crash"}, "RTE RTE RTE RTE", "signal 6 (SIGABRT)"},
      {"hungry", with({"--memory", "64"}), {Solution, "hungry"}, "MLE MLE MLE MLE", "with its memory at the limit"},
      {"own checker accepts",
       {"--input", own + "input.txt", "--answer", own + "answer.txt", "--checker", INTEGERS_CHECKER_BINARY},
       {"cat", own + "output.txt"}, "AC AC AC AC", "ok"},
      {"own checker rejects",
       {"--input", own + "input.txt", "--answer", own + "answer.txt", "--checker", INTEGERS_CHECKER_BINARY},
       {"cat", own + "wrong.txt"}, "WA WA WA WA", ""},
      {"own checker, extra output",
       {"--input", own + "input.txt", "--answer", own + "answer.txt", "--checker", INTEGERS_CHECKER_BINARY},
       {"cat", own + "extra.txt"}, "PE PE PE PE", ""},
      {"bundled checker",
       {"--input", yesNo + "input.txt", "--answer", yesNo + "answer.txt", "--checker", CHECKER_CLASSIC_BINARY},
       {"cat", yesNo + "output.txt"}, "AC AC AC AC", ""},
      {"bundled checker, kattis",
       {"--input", yesNo + "input.txt", "--answer", yesNo + "answer.txt", "--checker", CHECKER_KATTIS_BINARY,
        "--protocol", "kattis"},
       {"cat", yesNo + "input.txt"}, "WA WA WA WA", ""},
      {"bundled checker, cms",
       {"--input", yesNo + "input.txt", "--answer", yesNo + "answer.txt", "--checker", CHECKER_CMS_BINARY,
        "--protocol", "cms"},
       {"cat", yesNo + "output.txt"}, "AC AC AC AC", ""},
      {"failing checker", with({"--checker", dir.fullPath("fails.sh")}), {Solution, "copy"}, "JE JE JE JE",
       "the checker failed (exit code 3): broken"},
      {"classic checker under kattis", with({"--checker", CHECKER_CLASSIC_BINARY, "--protocol", "kattis"}),
       {Solution, "copy"}, "JE JE JE JE", "the checker failed (exit code 3)"},
  });
}

TEST(RunnerTest, ValidatorsTurnAwayInvalidInputs) {
  Sandbox dir;
  const std::string sample = Examples + "/validators/aplusb_sample/";
  for (const std::string protocol : {"classic", "kattis"}) {
    const std::string validator = protocol == "classic" ? APLUSB_VALIDATOR_CLASSIC : APLUSB_VALIDATOR_KATTIS;
    expectCases(dir, {
        {protocol + " valid", {"--input", sample + "valid.txt", "--validator", validator, "--protocol", protocol},
         {Solution, "copy"}, "RUN RUN RUN RUN", ""},
        {protocol + " crlf", {"--input", sample + "crlf.txt", "--validator", validator, "--protocol", protocol},
         {Solution, "crash"}, "INVALID INVALID INVALID INVALID", ""},
    });
  }
}

TEST(RunnerTest, InteractiveVerdictsUnderEveryJudge) {
  Sandbox dir;
  dir.write("t.in", "137\n");
  for (const std::string protocol : {"classic", "kattis", "cms"}) {
    const std::string interactor = protocol == "classic" ? GUESS_INTERACTOR_BINARY
                                   : protocol == "kattis" ? GUESS_INTERACTOR_KATTIS_BINARY
                                                          : RUNNER_GUESS_INTERACTOR_CMS_BINARY;
    const std::vector<std::string> options = {"--input", dir.fullPath("t.in"), "--interactor", interactor,
                                              "--protocol", protocol, "--time-limit", "0.3", "--wall-limit", "0.6",
                                              "--memory", "64"};
    expectCases(dir, {
        {protocol + " binary search", options, {GUESS_BINARY_SEARCH_BINARY}, "AC AC AC AC", "found in 10 guesses"},
        {protocol + " zero", options, {GUESS_ZERO_BINARY}, "WA WA WA WA", "out of range"},
        {protocol + " no flush", options, {GUESS_NO_FLUSH_BINARY}, "TLE TLE TLE TLE",
         "idle: both programs were waiting"},
        {protocol + " slow", options, {Solution, "slow"}, "TLE TLE TLE TLE", "over the limit"},
        {protocol + " crash", options, {Solution, "crash"}, "RTE RTE RTE RTE", "SIGABRT"},
        {protocol + " hungry", options, {Solution, "hungry"}, "MLE MLE MLE MLE", "at the limit"},
        {protocol + " crash after a reject", options, {Solution, "crash-after-reject"}, "WA WA RTE RTE",
         "out of range"},
        {protocol + " write after a reject", options, {Solution, "write-after-reject"}, "WA WA RTE RTE",
         "out of range"},
    });
  }
}

}  // namespace
}  // namespace e2e
