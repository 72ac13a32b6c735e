// Interactors run with their solutions where only POSIX systems can run
// them: the order of a reject's report and the end of the solution's input,
// and the cms protocol's FIFOs with one and two solution processes.
#include <signal.h>

#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "tests/e2e/e2e_support.h"
#include "tests/e2e/interaction.h"

namespace e2e {
namespace {

const std::string EndedText =
    "expected an integer, found the end of the solution's output (the solution may have ended or crashed)";

// A reject is reported with the solution's input still open: a judge that
// passes the first exit through has the interactor's verdict before the
// solution can see its input end and crash on it. The interactor is held in
// the write of its report; the solution's input must not have ended then.
TEST(InteractorTest, RejectReportedBeforeTheSolutionsInputEnds) {
  Sandbox dir;
  dir.write("in.txt", "reject");
  const HeldReport report = interactHoldingTheReport(dir, {PROBE_INTERACTOR_BINARY, {"in.txt", "out.txt"}},
                                                     {PROBE_SOLUTION_BINARY, {"crash-after-reject"}});
  EXPECT_TRUE(report.held) << report.run.interactor.status();
  EXPECT_FALSE(report.inputEndedWhenHeld);
  EXPECT_EQ(1, report.run.interactor.exitCode) << report.run.interactor.status();
  EXPECT_EQ("wrong answer rejected \n", report.run.err);
  // It saw its input end, and crashed, only once the report was out.
  EXPECT_EQ(SIGABRT, report.run.solutions[0].signal) << report.run.solutions[0].status();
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
