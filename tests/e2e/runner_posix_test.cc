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

// Its first argument picks how the program behaves, for example "copy", "wrong", "slow" or
// "crash", so one binary serves the batch, validator and interactive tests. The path is a macro
// that has to be defined when this file is compiled.
const std::string Solution = RUNNER_SOLUTION_BINARY;
// Holds no trailing slash: users append "/own_checker/sample/" and the like.
const std::string Examples = EXAMPLES_DIR;

// A name for e2e::Run that the body of a TEST, where Run is a method of
// the test, can use.
using Outcome = Run;

// Reuses the launcher of the checker tests by swapping the program. The arguments go through in
// the order given, so a caller that runs a solution has to supply the "--" before it.
Outcome runJudge(const Sandbox& dir, const std::vector<std::string>& args) {
  Launch launch;
  launch.program = CHECKLIB_RUN_BINARY;
  launch.args = args;
  return runChecker(dir, launch);
}

// The JSON's verdict of its one test under every judge, as
// "Kattis DOMjudge CMS ejudge" verdict codes.
std::string judgeVerdicts(const std::string& json) {
  // The four keys are matched in this order and with this exact spacing. A reordered or renamed
  // judge in the JSON therefore shows up as a missing match, not as a shifted verdict.
  const std::regex judges(
      R"re("judges": \{"Kattis": "(\w+)", "DOMjudge": "(\w+)", "CMS": "(\w+)", "ejudge": "(\w+)"\})re");
  std::smatch match;
  // Returning the whole JSON instead of an empty string makes the failed comparison in the caller
  // print what the runner really wrote.
  if (!std::regex_search(json, match, judges)) return "no judges in: " + json;
  return match.str(1) + " " + match.str(2) + " " + match.str(3) + " " + match.str(4);
}

// Takes the first comment in the JSON, so it suits runs of a single test. The capture stops at the
// first double quote, so an expected text should contain none.
std::string commentOf(const std::string& json) {
  const std::regex comment(R"re("comment": "([^"]*)")re");
  std::smatch match;
  return std::regex_search(json, match, comment) ? match.str(1) : "no comment in: " + json;
}

// One run of the runner on a single test, with what it must report. expectCases turns it into a
// command line.
struct Case {
  std::string label;
  std::vector<std::string> options;  // before "--"
  std::vector<std::string> solution;
  // Four codes split by single spaces, in the form judgeVerdicts builds, since the two strings are
  // compared whole.
  std::string verdicts;  // Kattis DOMjudge CMS ejudge
  // An empty string is found at position 0 of whatever is shown, so it leaves the comment
  // unchecked.
  std::string comment;   // a part of the shown comment
};

// Runs each case under all four judges at once and checks verdicts, comment and exit code. The
// checks are EXPECTs, so one failing case doesn't hide those after it; the label in each message
// tells them apart.
void expectCases(const Sandbox& dir, const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    std::vector<std::string> args = c.options;
    // The "--" has to be the last of these: what follows it is the solution's own command line,
    // and the case's options must stay in front of it.
    args.insert(args.end(), {"--judge", "all", "--json", "--"});
    args.insert(args.end(), c.solution.begin(), c.solution.end());
    const Run run = runJudge(dir, args);
    EXPECT_EQ(c.verdicts, judgeVerdicts(run.out)) << c.label << "\n" << run.err;
    EXPECT_NE(std::string::npos, commentOf(run.out).find(c.comment)) << c.label << ": " << commentOf(run.out);
    // RUN is the verdict when there is nothing to judge the output by, and it counts as a pass.
    // Everything else, split verdicts such as "WA WA RTE RTE" and the jury's own errors included,
    // must exit with 1.
    const bool passed = c.verdicts == "AC AC AC AC" || c.verdicts == "RUN RUN RUN RUN";
    EXPECT_EQ(passed ? 0 : 1, run.exitCode) << c.label;
  }
}

TEST(RunnerTest, BatchVerdicts) {
  Sandbox dir;
  // Input and answer hold the same three tokens with different line breaks, so "copy" is accepted
  // only if the comparison goes by tokens and not by bytes.
  dir.write("t.in", "1 2\n3\n");
  dir.write("t.ans", "1 2 3\n");
  const std::vector<std::string> test = {"--input", dir.fullPath("t.in"), "--answer", dir.fullPath("t.ans")};
  // Puts the shared input and answer in front of a case's own options. It holds a reference to
  // test, which lives to the end of this body.
  const auto with = [&test](std::vector<std::string> more) {
    more.insert(more.begin(), test.begin(), test.end());
    return more;
  };
  const std::string own = Examples + "/own_checker/sample/";
  const std::string yesNo = Examples + "/yes_no/";
  // Exit code 3 with a word on standard error: the runner must blame the checker and quote both,
  // as in "the checker failed (exit code 3): broken".
  dir.write("fails.sh", "#!/bin/sh\necho broken >&2\nexit 3\n");
  dir.setMode("fails.sh", 0755);
  // The two limits are set apart so that only one can end each run. "slow" burns CPU time and
  // meets 0.2 s long before the wall limit of 10 s; "idle" uses next to none, so the wall limit of
  // 0.4 s stops it. The last case pairs a classic checker with the kattis protocol, where 42 and
  // 43 carry the verdict, so its exit code 3 must read as a failure and not as a wrong answer.
  expectCases(dir, {
      {"copy, tokens", with({}), {Solution, "copy"}, "AC AC AC AC", "3 tokens"},
      {"wrong, tokens", with({}), {Solution, "wrong"}, "WA WA WA WA", "token 1: expected 1, found wrong"},
      {"output ends early", with({}), {"sh", "-c", "echo 1 2"}, "WA WA WA WA",
       "token 3: the output ended, expected 3"},
      {"more output than the answer", with({}), {"sh", "-c", "echo 1 2 3 4"}, "WA WA WA WA",
       "token 4: more output than the answer: 4"},
      {"blanks are not tokens", with({}), {"sh", "-c", "printf ' 1\\t2\\r\\n\\n3'"}, "AC AC AC AC", "3 tokens"},
      {"slow", with({"--time-limit", "0.2", "--wall-limit", "10"}), {Solution, "slow"}, "TLE TLE TLE TLE", "over the limit of 0.20 s"},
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
  // A validator's own fault, as the library's classic validators report it,
  // is the jury's error, not an invalid test.
  dir.write("faulty.sh", "#!/bin/sh\necho 'validator error: readInt: empty range [5, 1]' >&2\nexit 5\n");
  // The runner is given the script's path itself, with no shell in front, so the file needs its
  // execute bit.
  dir.setMode("faulty.sh", 0755);
  expectCases(dir, {
      {"faulty classic validator", {"--input", Examples + "/validators/aplusb_sample/valid.txt", "--validator",
                                    dir.fullPath("faulty.sh")},
       {Solution, "copy"}, "JE JE JE JE", "the validator failed (exit code 5): validator error: readInt: empty range [5, 1]"},
  });
  const std::string sample = Examples + "/validators/aplusb_sample/";
  // The loop variable is a std::string, not auto, because the labels below are built with +, which
  // two character pointers don't have.
  for (const std::string protocol : {"classic", "kattis"}) {
    const std::string validator = protocol == "classic" ? APLUSB_VALIDATOR_CLASSIC : APLUSB_VALIDATOR_KATTIS;
    // The valid input has neither an answer nor a checker, so the run ends as RUN. The CRLF case
    // names a solution that would crash: INVALID instead of RTE shows that the validator's word
    // comes first.
    expectCases(dir, {
        {protocol + " valid", {"--input", sample + "valid.txt", "--validator", validator, "--protocol", protocol},
         {Solution, "copy"}, "RUN RUN RUN RUN", ""},
        {protocol + " crlf", {"--input", sample + "crlf.txt", "--validator", validator, "--protocol", protocol},
         {Solution, "crash"}, "INVALID INVALID INVALID INVALID", ""},
    });
  }
}

// Each interactive verdict under every judge and protocol; through the
// relay (a transcript asked for) or on pipes between the two programs.
void expectInteractiveVerdicts(bool relayed) {
  // One folder serves all three protocols; 137 is the number to be guessed.
  Sandbox dir;
  dir.write("t.in", "137\n");
  dir.makeDir("transcripts");
  for (const std::string protocol : {"classic", "kattis", "cms"}) {
    // The interactor has to speak the protocol passed to the runner, so each protocol has a build
    // of its own.
    const std::string interactor = protocol == "classic" ? GUESS_INTERACTOR_BINARY
                                   : protocol == "kattis" ? GUESS_INTERACTOR_KATTIS_BINARY
                                                          : RUNNER_GUESS_INTERACTOR_CMS_BINARY;
    std::vector<std::string> options = {"--input", dir.fullPath("t.in"), "--interactor", interactor,
                                              "--protocol", protocol, "--time-limit", "0.3", "--wall-limit", "0.6",
                                              "--memory", "64"};
    // Asking for a transcript is what puts the relay between the programs, so this option is the
    // whole difference between the two tests that call this function.
    if (relayed) options.insert(options.end(), {"--transcript", dir.fullPath("transcripts")});
    // A wall limit no loaded machine reaches first: the CPU time must end it.
    std::vector<std::string> slowOptions = options;
    // The option is now on the command line twice, 0.6 and then 10, and the case counts on the
    // later value being the one in force.
    slowOptions.insert(slowOptions.end(), {"--wall-limit", "10"});
    // The last two cases split the judges: the interactor has already rejected the guess when the
    // solution fails, and Kattis and DOMjudge keep the rejection while CMS and ejudge report the
    // run error. The comment still has to give the interactor's reason, "out of range".
    expectCases(dir, {
        {protocol + " binary search", options, {GUESS_BINARY_SEARCH_BINARY}, "AC AC AC AC", "found in 10 guesses"},
        {protocol + " zero", options, {GUESS_ZERO_BINARY}, "WA WA WA WA", "out of range"},
        {protocol + " no flush", options, {GUESS_NO_FLUSH_BINARY}, "TLE TLE TLE TLE",
         "idle: both programs were waiting"},
        {protocol + " slow", slowOptions, {Solution, "slow"}, "TLE TLE TLE TLE", "over the limit"},
        {protocol + " crash", options, {Solution, "crash"}, "RTE RTE RTE RTE", "SIGABRT"},
        // The end of its output reaches the interactor only once it has
        // exited, so it is the first to end on every judge.
        {protocol + " crash after closing its output", options, {Solution, "close-then-crash"}, "RTE RTE RTE RTE",
         "SIGABRT"},
        {protocol + " hungry", options, {Solution, "hungry"}, "MLE MLE MLE MLE", "at the limit"},
        {protocol + " crash after a reject", options, {Solution, "crash-after-reject"}, "WA WA RTE RTE",
         "out of range"},
        {protocol + " write after a reject", options, {Solution, "write-after-reject"}, "WA WA RTE RTE",
         "out of range"},
    });
  }
}

TEST(RunnerTest, InteractiveVerdictsThroughTheRelay) { expectInteractiveVerdicts(true); }
TEST(RunnerTest, InteractiveVerdictsOnDirectPipes) { expectInteractiveVerdicts(false); }


// The solution has written and gone before the manager opens its FIFOs:
// what it wrote must still reach the manager.
TEST(RunnerTest, CmsManagerSlowToOpenItsFifosGetsTheOutput) {
  Sandbox dir;
  dir.write("t.in", "137\n");
  // The sleep leaves the solution time to write and exit first. With exec the manager takes over
  // the shell's process, so its exit status is what the runner sees, and "$@" hands on the
  // arguments unchanged.
  dir.write("slow_manager.sh", std::string("#!/bin/sh\nsleep 0.3\nexec ") + RUNNER_GUESS_INTERACTOR_CMS_BINARY +
                                   " \"$@\"\n");
  dir.setMode("slow_manager.sh", 0755);
  const Outcome run = runJudge(dir, {"--input", dir.fullPath("t.in"), "--interactor", dir.fullPath("slow_manager.sh"),
                                     "--protocol", "cms", "--json", "--", GUESS_ZERO_BINARY});
  EXPECT_EQ(1, run.exitCode) << run.err;
  // Exit code 1 alone would also fit a lost output. The 0 quoted here can only have come from what
  // the solution wrote.
  EXPECT_NE(std::string::npos, commentOf(run.out).find("guess = 0 is out of range")) << run.out;
}

TEST(RunnerTest, GuessTranscriptIsTheExchange) {
  Sandbox dir;
  // The transcript is named after the test: 137.in gives 137.interaction.
  dir.write("tests/137.in", "137\n");
  dir.makeDir("transcripts");
  const Outcome run = runJudge(dir, {"--tests", dir.fullPath("tests"), "--interactor", GUESS_INTERACTOR_KATTIS_BINARY,
                                 "--protocol", "kattis", "--transcript", dir.fullPath("transcripts"), "--",
                                 GUESS_BINARY_SEARCH_BINARY});
  EXPECT_EQ(0, run.exitCode) << run.out << run.err;
  // Lines with ">" come from the solution, those with "<" from the interactor. Each guess halves
  // what is left: 125 is too low and 250 too high, so 187 comes next, then 156, and 137 is the
  // tenth guess, the count that the interactive cases expect in "found in 10 guesses".
  EXPECT_EQ(">500\n<lower\n>250\n<lower\n>125\n<higher\n>187\n<lower\n>156\n<lower\n>140\n<lower\n>132\n<higher\n"
            ">136\n<higher\n>138\n<lower\n>137\n<correct\n",
            dir.read("transcripts/137.interaction").value_or("none"));
}

TEST(RunnerTest, JudgesThatDifferAreNamed) {
  Sandbox dir;
  dir.write("t.in", "137\n");
  // Without --json the runner prints its table, and the warning is a line of its own under the
  // test's row.
  const Outcome run = runJudge(dir, {"--input", dir.fullPath("t.in"), "--interactor", GUESS_INTERACTOR_KATTIS_BINARY,
                                     "--protocol", "kattis", "--judge", "all", "--", Solution, "crash-after-reject"});
  EXPECT_NE(std::string::npos,
            run.out.find("\n  warning: wrong answer on Kattis and DOMjudge, run error on CMS and ejudge: the solution "
                         "crashed after the interactor rejected it (signal 6 (SIGABRT))\n"))
      << run.out;
  // One judge asked for: its verdict is the one shown, with no warning.
  const std::pair<std::string, std::string> judges[] = {
      {"kattis", "WA"}, {"domjudge", "WA"}, {"cms", "RTE"}, {"ejudge", "RTE"}};
  // The same solution and input for each judge, so only --judge can account for the change from WA
  // to RTE.
  for (const auto& [judge, verdict] : judges) {
    const Outcome one = runJudge(dir, {"--input", dir.fullPath("t.in"), "--interactor", GUESS_INTERACTOR_KATTIS_BINARY,
                                       "--protocol", "kattis", "--judge", judge, "--json", "--", Solution,
                                       "crash-after-reject"});
    EXPECT_NE(std::string::npos, one.out.find("\"verdict\": \"" + verdict + "\"")) << judge << ": " << one.out;
    EXPECT_EQ(std::string::npos, one.out.find("warning")) << judge << ": " << one.out;
  }
}

// A kattis interactor of two passes in a few lines of shell: each pass
// sends its number, reads it back and asks for the next pass.
const char* const PassesInteractor =
    "#!/bin/sh\n"
    "n=$(cat \"$1\")\n"
    "echo \"pass $n\"\n"
    "read reply\n"
    "[ \"$reply\" = \"pass $n\" ] || exit 43\n"
    "[ \"$n\" -lt 2 ] && echo $((n + 1)) > \"$3/nextpass.in\"\n"
    "echo \"pass $n done\" > \"$3/judgemessage.txt\"\n"
    "exit 42\n";

TEST(RunnerTest, MultiPassRunsEachPassOnTheInputTheLastOneWrote) {
  Sandbox dir;
  // The first pass reads 1 from here. The interactor then writes 2 to nextpass.in, which becomes
  // the input of the second pass; there 2 is not below 2, so no third is asked for.
  dir.write("t/1.in", "1\n");
  dir.write("passes.sh", PassesInteractor);
  dir.setMode("passes.sh", 0755);
  dir.makeDir("transcripts");
  const std::vector<std::string> options = {"--tests", dir.fullPath("t"), "--interactor", dir.fullPath("passes.sh"),
                                            "--protocol", "kattis", "--transcript", dir.fullPath("transcripts"),
                                            "--json"};
  // A copy, because the second half of the test starts again from the same options.
  std::vector<std::string> args = options;
  args.insert(args.end(), {"--", Solution, "echo"});
  Outcome run = runJudge(dir, args);
  EXPECT_EQ(0, run.exitCode) << run.out << run.err;
  // Both passes leave a message, "pass 1 done" and "pass 2 done"; the last one must be shown.
  EXPECT_EQ("pass 2 done", commentOf(run.out));
  // Both passes share one file, with "---" between them. The interactor speaks first here, so each
  // pass opens with "<".
  EXPECT_EQ("<pass 1\n>pass 1\n---\n<pass 2\n>pass 2\n", dir.read("transcripts/1.interaction").value_or("none"));

  args = options;
  // The first pass already asks for a second, which is over a limit of 1, so the run must fail
  // although that pass itself was accepted.
  args.insert(args.end(), {"--passes", "1", "--", Solution, "echo"});
  run = runJudge(dir, args);
  EXPECT_EQ(1, run.exitCode) << run.out << run.err;
  EXPECT_EQ("the interactor asked for more than 1 passes", commentOf(run.out));
}

// The names column of a table, one name a row.
std::vector<std::string> names(const std::string& json) {
  const std::regex name(R"re("name": "([^"]*)")re");
  std::vector<std::string> found;
  // A default-constructed iterator marks the end. The matches point into json, so each name is
  // copied out while json is alive.
  for (auto it = std::sregex_iterator(json.begin(), json.end(), name); it != std::sregex_iterator(); ++it) {
    found.push_back(it->str(1));
  }
  return found;
}

TEST(RunnerTest, TestsRunInTheOrderAPersonSortsThem) {
  Sandbox dir;
  // Written out of order. Runs of digits compare as numbers, which puts 2 before 10 and a2 before
  // a10, where plain string order would do the opposite. a02 and a2 have equal numbers, and the
  // expected list fixes that tie with a02 first.
  for (const char* name : {"10", "2", "1", "b", "a2", "a10", "a02"}) dir.write(std::string("t/") + name + ".in", "x\n");
  // Doesn't end in .in, so it must not turn up among the names.
  dir.write("t/notes.txt", "not a test\n");
  const Outcome run = runJudge(dir, {"--tests", dir.fullPath("t"), "--json", "--", Solution, "copy"});
  EXPECT_EQ(0, run.exitCode) << run.err;
  // The extra parentheses keep the commas of the braced list from splitting the macro's arguments.
  EXPECT_EQ((std::vector<std::string>{"1", "2", "10", "a02", "a2", "a10", "b"}), names(run.out));
}

// What varies from run to run (times, memory) taken out of the JSON.
std::string withoutMeasures(const std::string& json) {
  // The key is captured and put back, so "cpu": 0.01 becomes "cpu": _ and a field that went
  // missing would still show as a difference. The pattern is static to be compiled once.
  static const std::regex measures(R"re("(cpu|wall|memory_mib)": [0-9.]+)re");
  return std::regex_replace(json, measures, "\"$1\": _");
}

TEST(RunnerTest, ParallelTestsGiveTheSameTable) {
  Sandbox dir;
  for (int i = 1; i <= 200; ++i) {
    const std::string name = "t/" + std::to_string(i);
    dir.write(name + ".in", std::to_string(i) + "\n");
    // Every seventh answer is negated and so can't match the copied input: 7, 14 and so on to 196
    // make 28 wrong answers and leave 172 accepted.
    dir.write(name + ".ans", std::to_string(i % 7 == 0 ? -i : i) + "\n");
  }
  const Outcome serial = runJudge(dir, {"--tests", dir.fullPath("t"), "--json", "--jobs", "1", "--", Solution, "copy"});
  const Outcome parallel = runJudge(dir, {"--tests", dir.fullPath("t"), "--json", "--jobs", "8", "--", Solution, "copy"});
  EXPECT_EQ(1, serial.exitCode);
  EXPECT_EQ(1, parallel.exitCode);
  EXPECT_NE(std::string::npos, serial.out.find("\"summary\": {\"AC\": 172, \"WA\": 28}")) << serial.out;
  // Whole reports are compared, so with eight jobs the rows must still stand in test order and not
  // in the order in which the tests finished.
  EXPECT_EQ(withoutMeasures(serial.out), withoutMeasures(parallel.out));
}

TEST(RunnerTest, TableAndSummary) {
  Sandbox dir;
  dir.write("t/1.in", "5\n");
  dir.write("t/1.ans", "5\n");
  // Has no .ans beside it, so this test can only be run, not judged, and shows RUN with an empty
  // comment.
  dir.write("t/2.in", "6\n");
  Outcome run = runJudge(dir, {"--tests", dir.fullPath("t"), "--", Solution, "copy"});
  EXPECT_EQ(0, run.exitCode);
  // The times and the memory, which vary, as "_".
  const std::regex measures(R"re(( +[0-9]+\.[0-9]{2}){2} +[0-9]+\.[0-9])re");
  // The summary line is cut off at its "2 tests", as its slowest time varies, and is checked in
  // parts below. The pattern takes cpu, wall and MiB together with the padding before them, so one
  // "_" stands for all three columns.
  EXPECT_EQ("test  verdict     cpu    wall     MiB  comment\n"
            "1     AC _  1 tokens\n"
            "2     RUN _\n",
            std::regex_replace(run.out.substr(0, run.out.rfind("2 tests")), measures, " _"));
  EXPECT_NE(std::string::npos, run.out.find("2 tests: 1 AC, 1 RUN; slowest ")) << run.out;
  // No --time-limit was given, so 2.00 s is the runner's default.
  EXPECT_NE(std::string::npos, run.out.find(" of 2.00 s (")) << run.out;

  // With --verbose the solution's standard error is shown under its row, each line set off by "  |
  // ".
  run = runJudge(dir, {"--tests", dir.fullPath("t"), "--verbose", "--", Solution, "stderr"});
  EXPECT_NE(std::string::npos, run.out.find("\n  | a line for the setter\n")) << run.out;
}

TEST(RunnerTest, BadCallsExitWithTwo) {
  Sandbox dir;
  dir.write("t/1.in", "5\n");
  // A folder that exists but holds no test must give another message than one that can't be read,
  // such as "none" below, which is never made.
  dir.makeDir("empty");
  const std::string tests = dir.fullPath("t");
  struct BadCall {
    std::vector<std::string> args;
    std::string message;
  };
  // Each call has a single mistake and is otherwise complete, so the message can be tied to it. 2
  // keeps a bad call apart from 1, which a failed test gives.
  const BadCall cases[] = {
      {{"--tests", tests}, "checklib-run: no solution given after --\n"},
      {{"--tests", tests, "--frobnicate", "1", "--", Solution}, "checklib-run: unknown option --frobnicate\n"},
      {{"--tests", tests, "--time-limit", "soon", "--", Solution}, "checklib-run: bad value for --time-limit: soon\n"},
      {{"--tests", tests, "--judge", "pc2", "--", Solution}, "checklib-run: bad value for --judge: pc2\n"},
      {{"--", Solution}, "checklib-run: give either --tests DIR or --input FILE\n"},
      {{"--tests", tests, "--", dir.fullPath("missing")},
       "checklib-run: cannot run " + dir.fullPath("missing") + ": no such executable\n"},
      {{"--tests", tests, "--checker", "no-such-checker", "--", Solution},
       "checklib-run: cannot run no-such-checker: no such executable\n"},
      {{"--tests", dir.fullPath("empty"), "--", Solution}, "checklib-run: no NAME.in in " + dir.fullPath("empty") + "\n"},
      {{"--tests", dir.fullPath("none"), "--", Solution}, "checklib-run: cannot read the folder " + dir.fullPath("none") + "\n"},
  };
  for (const BadCall& c : cases) {
    const Outcome run = runJudge(dir, c.args);
    EXPECT_EQ(2, run.exitCode) << c.message;
    // Only the first line is compared, so more text may follow it. Without a newline, find gives
    // npos, adding 1 wraps to 0, and the empty string fails the comparison.
    EXPECT_EQ(c.message, run.err.substr(0, run.err.find('\n') + 1));
    // Nothing may reach standard output, where a caller would look for a table or JSON.
    EXPECT_EQ("", run.out) << c.message;
  }
}

}  // namespace
}  // namespace e2e
