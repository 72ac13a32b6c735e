// Interactors run with their solutions as the judges run them, in the
// classic and kattis protocols, on every system: the guess example; the
// traps of talking through pipes (a solution that never reads, one that
// answers and waits, one that has gone, one that crashes after a reject,
// one that writes on after an accept); the command lines; passes; the net.
#include <csignal>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "tests/e2e/e2e_support.h"
#include "tests/e2e/interaction.h"

namespace e2e {
namespace {

// The kattis interactor's verdict as a judge reads it: the exit code and
// the judge message.
struct KattisVerdict {
  int exitCode;
  std::string judgeMessage;
};

// The note an accept gets when the solution's output has not ended within
// the second the interactor waits for it. Under wine a process's end can take
// longer than that on a busy machine; the verdict is the same.
std::string withoutLateEndNote(std::string message) {
#if defined(_WIN32)
  const std::string note = " (the solution's output had not ended when it was judged)";
  for (std::size_t at = message.find(note); at != std::string::npos; at = message.find(note)) {
    message.erase(at, note.size());
  }
#endif
  return message;
}

KattisVerdict runKattis(const Sandbox& dir, const std::string& interactor, const Party& solution,
                        const std::string& feedback = "feedback/") {
  dir.makeDir("feedback");
  const Interaction run = interact(dir, {interactor, {"in.txt", "ans.txt", feedback}}, solution);
  EXPECT_FALSE(run.interactor.hung) << run.err;
  return {run.interactor.exitCode, withoutLateEndNote(dir.read("feedback/judgemessage.txt").value_or("<none>"))};
}

TEST(InteractorTest, GuessSolutionsInBothProtocols) {
  struct Case {
    std::string solution;
    int kattisExit;
    int classicExit;
    std::string message;
    std::string kattisMessage = {};  // where it is not `message`
  };
  const Case cases[] = {
      {GUESS_BINARY_SEARCH_BINARY, 42, 0, "ok found in 10 guesses"},
      {GUESS_LINEAR_BINARY, 43, 1, "wrong answer more than 10 guesses"},
      {GUESS_ZERO_BINARY, 43, 1, "wrong answer line 1: guess = 0 is out of range [1, 1000]"},
      {GUESS_WORDS_BINARY, 43, 2, "wrong output format line 1: expected an integer, found \"five\""},
      // Data left keeps the classic judges' fixed text; kattis says where it is.
      {GUESS_CHATTY_BINARY, 43, 2, "wrong output format Extra information in output file",
       "wrong output format Extra data in the output: line 11, \"thanks\""},
  };
  for (const Case& c : cases) {
    {
      Sandbox dir;
      dir.write("in.txt", "377\n");
      const KattisVerdict verdict = runKattis(dir, GUESS_INTERACTOR_KATTIS_BINARY, {c.solution, {}});
      EXPECT_EQ(c.kattisExit, verdict.exitCode) << c.solution;
      EXPECT_EQ((c.kattisMessage.empty() ? c.message : c.kattisMessage) + "\n", verdict.judgeMessage) << c.solution;
    }
    {
      Sandbox dir;
      dir.write("in.txt", "377\n");
      const Interaction run = interact(dir, {GUESS_INTERACTOR_BINARY, {"in.txt", "out.txt", "ans.txt"}}, {c.solution, {}});
      EXPECT_EQ(c.classicExit, run.interactor.exitCode) << c.solution << ": " << run.interactor.status();
      EXPECT_EQ(c.message + " \n", withoutLateEndNote(run.err)) << c.solution;
    }
  }
}

TEST(InteractorTest, FeedbackDirectoryWithOrWithoutItsSlash) {
  for (const std::string feedback : {"feedback", "feedback/"}) {
    Sandbox dir;
    dir.write("in.txt", "377\n");
    const KattisVerdict verdict = runKattis(dir, GUESS_INTERACTOR_KATTIS_BINARY, {GUESS_BINARY_SEARCH_BINARY, {}}, feedback);
    EXPECT_EQ(42, verdict.exitCode) << feedback;
    EXPECT_EQ("ok found in 10 guesses\n", verdict.judgeMessage) << feedback;
  }
}

const std::string EndedText =
    "expected an integer, found the end of the solution's output (the solution may have ended or crashed)";

// Each trap in both protocols: the kattis exit code and judge message, the
// classic exit code and console line.
TEST(InteractorTest, PipeTraps) {
  struct Case {
    std::string mode;      // the interactor's
    std::string solution;  // the solution's
    int kattisExit;
    int classicExit;
    std::string message;
    std::string kattisMessage = {};  // where it is not `message`
  };
  const Case cases[] = {
      // Ten megabytes to a solution that never reads: no deadlock, and no
      // more memory than the bound.
      {"flood", "never-read", 43, 1, "wrong answer the solution does not read its input"},
      // More than the pipe holds, then a read that must send the rest.
      {"bulk", "count-lines", 42, 0, "ok counted"},
      // "42\n" written at once and a wait for the reply.
      {"reply", "answer-42", 42, 0, "ok replied"},
      // Sends to a solution that has gone do nothing; the read reports it.
      {"hello", "exit", 43, 1, "wrong answer line 1: " + EndedText},
      {"reject", "crash-after-reject", 43, 1, "wrong answer rejected"},
      {"accept", "one-then-blanks", 42, 0, "ok accepted"},
      // Data left keeps the classic judges' fixed text; kattis says where it is.
      {"accept", "one-then-more", 43, 2, "wrong output format Extra information in output file",
       "wrong output format Extra data in the output: line 2, \"2\""},
      // The note is left out of the comparison under wine, as above.
      {"accept", "one-then-blanks-forever", 42, 0,
       "ok accepted (the solution's output had not ended when it was judged)"},
      {"accept", "word", 43, 2, "wrong output format line 1: expected an integer, found \"abc\""},
  };
  for (const Case& c : cases) {
    const std::string label = c.mode + " / " + c.solution;
    {
      Sandbox dir;
      dir.write("in.txt", c.mode);
      dir.makeDir("feedback");
      const Interaction run = interact(dir, {PROBE_INTERACTOR_KATTIS_BINARY, {"in.txt", "ans.txt", "feedback"}},
                                       {PROBE_SOLUTION_BINARY, {c.solution}});
      EXPECT_EQ(c.kattisExit, run.interactor.exitCode) << label << ": " << run.interactor.status() << " " << run.err;
      EXPECT_EQ(withoutLateEndNote((c.kattisMessage.empty() ? c.message : c.kattisMessage) + "\n"),
                withoutLateEndNote(dir.read("feedback/judgemessage.txt").value_or("<none>")))
          << label;
      EXPECT_FALSE(run.solutions[0].hung) << label;
    }
    {
      Sandbox dir;
      dir.write("in.txt", c.mode);
      const Interaction run =
          interact(dir, {PROBE_INTERACTOR_BINARY, {"in.txt", "out.txt"}}, {PROBE_SOLUTION_BINARY, {c.solution}});
      EXPECT_EQ(c.classicExit, run.interactor.exitCode) << label << ": " << run.interactor.status();
      EXPECT_EQ(withoutLateEndNote(c.message + " \n"), withoutLateEndNote(run.err)) << label;
      EXPECT_FALSE(run.solutions[0].hung) << label;
    }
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
  EXPECT_EQ("debug printf\ndebug stderr\nok replied \n", withLfLineEnds(run.err));
  EXPECT_EQ(0, run.solutions[0].exitCode) << run.solutions[0].status();
}

// How abort() ends a process: SIGABRT, or on Windows the runtime's exit
// code 3.
#if defined(_WIN32)
constexpr Ending Aborted = {3, 0, false};
#else
constexpr Ending Aborted = {-1, SIGABRT, false};
#endif

// How each solution ends, in both protocols: one that reads what the
// interactor sent, last words before a reject included, ends as it means
// to; one that crashes on the end of its input after a reject crashes.
TEST(InteractorTest, SolutionsEndAsTheirTrapsMake) {
  struct Case {
    std::string mode;
    std::string solution;
    Ending ending;
  };
  const Case cases[] = {
      {"reply", "answer-42", {0, 0, false}},
      {"reject", "crash-after-reject", Aborted},
      // What was sent before a reject is the solution's to read, as a pipe
      // keeps what it took after its writer has gone.
      {"send-then-reject", "expect-bye", {0, 0, false}},
  };
  for (const Case& c : cases) {
    for (const bool kattis : {true, false}) {
      Sandbox dir;
      dir.write("in.txt", c.mode);
      dir.makeDir("feedback");
      const Party interactor = kattis ? Party{PROBE_INTERACTOR_KATTIS_BINARY, {"in.txt", "ans.txt", "feedback"}}
                                      : Party{PROBE_INTERACTOR_BINARY, {"in.txt", "out.txt"}};
      const Interaction run = interact(dir, interactor, {PROBE_SOLUTION_BINARY, {c.solution}});
      const std::string label = c.solution + (kattis ? " (kattis)" : " (classic)");
      EXPECT_EQ(c.ending.exitCode, run.solutions[0].exitCode) << label << ": " << run.solutions[0].status();
      EXPECT_EQ(c.ending.signal, run.solutions[0].signal) << label;
    }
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
    std::vector<int> exits;    // each pass's
    bool nextPassLeft;         // nextpass.in stands after the last pass run
    std::string judgeMessage;  // after the passes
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
    EXPECT_EQ(c.judgeMessage, withoutLateEndNote(dir.read("feedback/judgemessage.txt").value_or("<none>"))) << c.input;
  }
}

TEST(InteractorTest, OnlyTheKattisProtocolHasPasses) {
  Sandbox dir;
  dir.write("in.txt", "passes 2\n");
  const Interaction run = interact(dir, {PROBE_INTERACTOR_BINARY, {"in.txt", "out.txt"}}, {PROBE_SOLUTION_BINARY, {"one-then-blanks"}});
  EXPECT_EQ(3, run.interactor.exitCode);
  EXPECT_EQ("FAIL nextPass: the classic protocol has no passes \n", run.err);
}

}  // namespace
}  // namespace e2e
