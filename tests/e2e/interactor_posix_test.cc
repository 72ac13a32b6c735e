// Interactors run with their solutions where only POSIX systems can run
// them: the traps of talking through pipes (a solution that never reads, one that
// answers and waits, one that has gone, one that crashes after a reject,
// one that writes on after an accept); the command lines; the net; and the
// cms protocol's FIFOs with one and two solution processes.
#include <signal.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gtest/gtest.h"
#include "tests/e2e/e2e_support.h"
#include "tests/e2e/interaction.h"

namespace e2e {
namespace {

const std::string EndedText =
    "expected an integer, found the end of the solution's output (the solution may have ended or crashed)";

// Each trap, in the kattis protocol, whose files say most.
TEST(InteractorTest, PipeTraps) {
  struct Case {
    std::string mode;      // the interactor's
    std::string solution;  // the solution's
    int exitCode;
    std::string judgeMessage;
  };
  const Case cases[] = {
      // Ten megabytes to a solution that never reads: no deadlock, and no
      // more memory than the bound.
      {"flood", "never-read", 43, "wrong answer the solution does not read its input"},
      // More than the pipe holds, then a read that must send the rest.
      {"bulk", "count-lines", 42, "ok counted"},
      // "42\n" written at once and a wait for the reply.
      {"reply", "answer-42", 42, "ok replied"},
      // Sends to a solution that has gone do nothing; the read reports it.
      {"hello", "exit", 43, "wrong answer line 1: " + EndedText},
      {"reject", "crash-after-reject", 43, "wrong answer rejected"},
      {"accept", "one-then-blanks", 42, "ok accepted"},
      {"accept", "one-then-more", 43, "wrong output format Extra data in the output: line 2, \"2\""},
      {"accept", "one-then-blanks-forever", 42,
       "ok accepted (the solution's output had not ended when it was judged)"},
      {"accept", "word", 43, "wrong output format line 1: expected an integer, found \"abc\""},
  };
  for (const Case& c : cases) {
    Sandbox dir;
    dir.write("in.txt", c.mode);
    dir.makeDir("feedback");
    const Interaction run =
        interact(dir, {PROBE_INTERACTOR_KATTIS_BINARY, {"in.txt", "ans.txt", "feedback"}}, {PROBE_SOLUTION_BINARY, {c.solution}});
    const std::string label = c.mode + " / " + c.solution;
    EXPECT_EQ(c.exitCode, run.interactor.exitCode) << label << ": " << run.interactor.status() << " " << run.err;
    EXPECT_EQ(c.judgeMessage + "\n", dir.read("feedback/judgemessage.txt").value_or("<none>")) << label;
    EXPECT_FALSE(run.solutions[0].hung) << label;
  }
}

// The standard output is the solution's input: the interactor's own printf
// goes to its standard error, before the verdict's line, and never to the
// solution, which would answer it instead of the question.
TEST(InteractorTest, AKattisInteractorsOwnWritesGoToItsStandardError) {
  Sandbox dir;
  dir.write("in.txt", "noisy");
  dir.makeDir("feedback");
  const Interaction run =
      interact(dir, {PROBE_INTERACTOR_KATTIS_BINARY, {"in.txt", "ans.txt", "feedback"}}, {PROBE_SOLUTION_BINARY, {"answer-42"}});
  EXPECT_EQ(42, run.interactor.exitCode) << run.interactor.status() << " " << run.err;
  EXPECT_EQ("ok replied\n", dir.read("feedback/judgemessage.txt").value_or("<none>"));
  EXPECT_EQ("debug printf\ndebug stderr\nok replied \n", run.err);
  EXPECT_EQ(0, run.solutions[0].exitCode) << run.solutions[0].status();
}

TEST(InteractorTest, SolutionsEndAsTheirTrapsMake) {
  struct Case {
    std::string mode;
    std::string solution;
    int exitCode;
    int signal;
  };
  const Case cases[] = {
      {"reply", "answer-42", 0, 0},
      {"reject", "crash-after-reject", -1, SIGABRT},
  };
  for (const Case& c : cases) {
    Sandbox dir;
    dir.write("in.txt", c.mode);
    dir.makeDir("feedback");
    const Interaction run =
        interact(dir, {PROBE_INTERACTOR_KATTIS_BINARY, {"in.txt", "ans.txt", "feedback"}}, {PROBE_SOLUTION_BINARY, {c.solution}});
    EXPECT_EQ(c.exitCode, run.solutions[0].exitCode) << c.solution << ": " << run.solutions[0].status();
    EXPECT_EQ(c.signal, run.solutions[0].signal) << c.solution;
  }
}

TEST(InteractorTest, ScoreAndTeamMessageAsTheKattisChecker) {
  Sandbox dir;
  dir.write("in.txt", "score");
  dir.makeDir("feedback");
  const Interaction run =
      interact(dir, {PROBE_INTERACTOR_KATTIS_BINARY, {"in.txt", "ans.txt", "feedback/"}}, {PROBE_SOLUTION_BINARY, {"one-then-blanks"}});
  EXPECT_EQ(42, run.interactor.exitCode) << run.err;
  EXPECT_EQ("0.5\n", dir.read("feedback/score.txt").value_or("<none>"));
  EXPECT_EQ("half of it\n", dir.read("feedback/teammessage.txt").value_or("<none>"));
}

TEST(InteractorTest, ClassicCommandLines) {
  struct Case {
    std::vector<std::string> args;
    int exitCode;
    std::string recorded;  // what out.txt holds after the run
  };
  const std::string usage =
      "FAIL Program must be run with the following arguments: "
      "<INPUT-FILE> <OUTPUT-FILE> [<ANSWER-FILE>] < <from_solution> > <to_solution> \n";
  const Case cases[] = {
      {{"in.txt", "out.txt"}, 0, "said 1\n"},
      {{"in.txt", "out.txt", "ans.txt"}, 0, "said 1\nanswer 42\n"},
      // ejudge may add an argument of its own after the answer.
      {{"in.txt", "out.txt", "ans.txt", "12345"}, 0, "said 1\nanswer 42\n"},
      {{"in.txt"}, 3, "<none>"},
      {{"in.txt", "out.txt", "ans.txt", "12345", "more"}, 3, "<none>"},
  };
  for (const Case& c : cases) {
    Sandbox dir;
    dir.write("in.txt", "record");
    dir.write("ans.txt", "42\n");
    const Interaction run = interact(dir, {PROBE_INTERACTOR_BINARY, c.args}, {PROBE_SOLUTION_BINARY, {"one-then-blanks"}});
    const std::string label = std::to_string(c.args.size()) + " arguments";
    EXPECT_EQ(c.exitCode, run.interactor.exitCode) << label << ": " << run.err;
    EXPECT_EQ(c.recorded, dir.read("out.txt").value_or("<none>")) << label;
    if (c.exitCode == 3) {
      EXPECT_EQ(usage, run.err) << label;
    }
  }
}

// An interactor that ends without a verdict is the jury's fault in every
// protocol, never an accept.
TEST(InteractorTest, NoVerdictIsAFail) {
  struct Case {
    std::string mode;
    std::string comment;
  };
  const Case cases[] = {
      {"return", "Interactor ended without a verdict"},
      {"exit", "Interactor ended without a verdict"},
      {"throw", "Interactor ended without a verdict: lost its way"},
  };
  for (const Case& c : cases) {
    {
      Sandbox dir;
      dir.write("in.txt", c.mode);
      dir.makeDir("feedback");
      const Interaction run =
          interact(dir, {PROBE_INTERACTOR_KATTIS_BINARY, {"in.txt", "ans.txt", "feedback"}}, {PROBE_SOLUTION_BINARY, {"exit"}});
      EXPECT_EQ(1, run.interactor.exitCode) << c.mode;
      EXPECT_EQ("FAIL " + c.comment + " \n", run.err) << c.mode;
      EXPECT_EQ("FAIL " + c.comment + "\n", dir.read("feedback/judgemessage.txt").value_or("<none>")) << c.mode;
    }
    {
      Sandbox dir;
      dir.write("in.txt", c.mode);
      const Interaction run = interact(dir, {PROBE_INTERACTOR_BINARY, {"in.txt", "out.txt"}}, {PROBE_SOLUTION_BINARY, {"exit"}});
      EXPECT_EQ(3, run.interactor.exitCode) << c.mode;
      EXPECT_EQ("FAIL " + c.comment + " \n", run.err) << c.mode;
    }
  }
}

// Passes run as problemtools runs a multi-pass problem: while a pass exits
// 42 with nextpass.in, that file becomes the next pass's input, up to the
// problem's limit of passes (2 by default), past which the judge errs.
TEST(InteractorTest, MultiPassAsTheJudgeRunsIt) {
  struct Case {
    std::string input;
    std::vector<int> exits;      // each pass's
    bool nextPassLeft;           // nextpass.in stands after the last pass run
    std::string judgeMessage;    // after the passes
  };
  const Case cases[] = {
      {"passes 1\n", {42}, false, "ok pass 1 of 1\n"},
      {"passes 2\n", {42, 42}, false, "ok pass 1 heard 1\nok pass 2 of 2\n"},
      // A third pass asked for where two are allowed.
      {"passes 3\n", {42, 42}, true, "ok pass 1 heard 1\nok pass 2 heard 1\n"},
  };
  constexpr int PassLimit = 2;
  for (const Case& c : cases) {
    Sandbox dir;
    dir.write("in.txt", c.input);
    dir.makeDir("feedback");
    std::string input = "in.txt";
    std::vector<int> exits;
    for (int pass = 1; pass <= PassLimit; ++pass) {
      const Interaction run = interact(dir, {PROBE_INTERACTOR_KATTIS_BINARY, {input, "ans.txt", "feedback/"}},
                                       {PROBE_SOLUTION_BINARY, {"one-then-blanks"}});
      exits.push_back(run.interactor.exitCode);
      const std::optional<std::string> next = dir.read("feedback/nextpass.in");
      if (run.interactor.exitCode != 42 || !next) break;
      EXPECT_EQ(c.input, *next) << c.input << " pass " << pass;
      if (pass == PassLimit) break;
      // The judge moves it: it is the next pass's input, and gone from the
      // feedback directory.
      dir.write("input.in", *next);
      std::filesystem::remove(dir.fullPath("feedback/nextpass.in"));
      input = "input.in";
    }
    EXPECT_EQ(c.exits, exits) << c.input;
    EXPECT_EQ(c.nextPassLeft, dir.exists("feedback/nextpass.in")) << c.input;
    EXPECT_EQ(c.judgeMessage, dir.read("feedback/judgemessage.txt").value_or("<none>")) << c.input;
  }
}

TEST(InteractorTest, OnlyTheKattisProtocolHasPasses) {
  Sandbox dir;
  dir.write("in.txt", "passes 2\n");
  const Interaction run = interact(dir, {PROBE_INTERACTOR_BINARY, {"in.txt", "out.txt"}}, {PROBE_SOLUTION_BINARY, {"one-then-blanks"}});
  EXPECT_EQ(3, run.interactor.exitCode);
  EXPECT_EQ("FAIL nextPass: the classic protocol has no passes \n", run.err);
}

// The manager opens each pair of FIFOs in the order CMS's stubs keep (the
// one to the solution first); in the other order both sides would wait for
// ever.
TEST(InteractorTest, CmsFifosWithOneAndTwoProcesses) {
  struct Case {
    std::string manager;
    std::string solution;
    std::vector<std::string> solutionArgs;
    int processes;
    std::string input;
    std::string outcome;
    std::string err;
  };
  const Case cases[] = {
      {PROBE_INTERACTOR_CMS_BINARY, PROBE_SOLUTION_BINARY, {"answer-42"}, 1, "reply",
       "1.0\n", "translate:success\nADMIN_MESSAGE: ok replied\n"},
      // The manager's own printf and fprintf(stderr) go nowhere.
      {PROBE_INTERACTOR_CMS_BINARY, PROBE_SOLUTION_BINARY, {"answer-42"}, 1, "noisy",
       "1.0\n", "translate:success\nADMIN_MESSAGE: ok replied\n"},
      {PROBE_INTERACTOR_CMS_BINARY, PROBE_SOLUTION_BINARY, {"exit"}, 1, "reply",
       "0.0\n", "translate:wrong\nADMIN_MESSAGE: wrong answer line 1: " + EndedText + "\n"},
      {RELAY_MANAGER_CMS_BINARY, RELAY_SOLUTION_BINARY, {}, 2, "5\n1 2 3 4 5\n",
       "1.0\n", "translate:success\nADMIN_MESSAGE: ok the total of 5 numbers\n"},
      {RELAY_MANAGER_CMS_BINARY, RELAY_WRONG_BINARY, {}, 2, "5\n1 2 3 4 5\n",
       "0.0\n", "translate:wrong\nADMIN_MESSAGE: wrong answer the total answered is 12, not 15\n"},
  };
  for (const Case& c : cases) {
    Sandbox dir;
    dir.write("input.txt", c.input);
    const Interaction run = communicate(dir, {c.manager, {}}, {c.solution, c.solutionArgs}, c.processes, "input.txt");
    const std::string label = c.input + " with " + std::to_string(c.processes);
    EXPECT_EQ(0, run.interactor.exitCode) << label << ": " << run.interactor.status() << " " << run.err;
    EXPECT_EQ(c.outcome, run.out) << label;
    EXPECT_EQ(c.err, run.err) << label;
    for (const Ending& ending : run.solutions) EXPECT_FALSE(ending.hung) << label;
  }
}

}  // namespace
}  // namespace e2e
