// Interactors run with their solutions where only POSIX systems can run
// them: the cms protocol's FIFOs with one and two solution processes.
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "tests/e2e/e2e_support.h"
#include "tests/e2e/interaction.h"

namespace e2e {
namespace {

const std::string EndedText =
    "expected an integer, found the end of the solution's output (the solution may have ended or crashed)";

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
