// The guess example against its solutions, as the judges run them, in the
// classic and kattis protocols, on every system.
#include <string>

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
  if (const std::size_t at = message.find(note); at != std::string::npos) message.erase(at, note.size());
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

}  // namespace
}  // namespace e2e
