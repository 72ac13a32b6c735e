// How the checker takes its command line: argument count, the XML switch,
// and arguments used exactly as given.
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "tests/e2e/e2e_support.h"

namespace e2e {
namespace {

const std::string UsageLine = "FAIL " + std::string(Usage) + " \n";

TEST(CommandLineTest, ArgumentCountAndSwitchDecideTheRun) {
  const struct {
    const char* name;
    std::vector<std::string> args;
    std::string console;
    int exitCode;
    const char* resultName;  // the one file the run may write, if any
    std::string result;
  } cases[] = {
      {"no arguments", {}, UsageLine, 3, nullptr, ""},
      {"two arguments", {"in.txt", "out.txt"}, UsageLine, 3, nullptr, ""},
      // A bad call is told on the console even with a result file named.
      {"six arguments",
       {"in.txt", "out.txt", "ans.txt", "res.txt", "-kvaro", "x"},
       UsageLine,
       3,
       nullptr,
       ""},
      {"switch without its minus",
       {"in.txt", "out.txt", "ans.txt", "res.txt", "kvaro"},
       UsageLine,
       3,
       nullptr,
       ""},
      {"switch with a trailing space",
       {"in.txt", "out.txt", "ans.txt", "res.txt", "-kvaro "},
       UsageLine,
       3,
       nullptr,
       ""},
      {"empty fifth argument", {"in.txt", "out.txt", "ans.txt", "res.txt", ""}, UsageLine, 3, nullptr, ""},
      {"three arguments",
       {"in.txt", "out.txt", "ans.txt"},
       "wrong answer Wrong response: NO <> YES \n",
       1,
       nullptr,
       ""},
      {"four arguments", {"in.txt", "out.txt", "ans.txt", "res.txt"}, "\n", 0, "res.txt", WrongPlain},
      {"lower-case switch",
       {"in.txt", "out.txt", "ans.txt", "res.txt", "-kvaro"},
       "\n",
       0,
       "res.txt",
       WrongXml},
      {"mixed-case switch",
       {"in.txt", "out.txt", "ans.txt", "res.txt", "-KvArO"},
       "\n",
       0,
       "res.txt",
       WrongXml},
      {"switch text as fourth argument is a file name",
       {"in.txt", "out.txt", "ans.txt", "-kvaro"},
       "\n",
       0,
       "-kvaro",
       WrongPlain},
      {"switch text as fourth and fifth argument",
       {"in.txt", "out.txt", "ans.txt", "-kvaro", "-KVARO"},
       "\n",
       0,
       "-kvaro",
       WrongXml},
      // Four arguments name a result file, even an empty name, which cannot
      // be created: a Fail, with only the line end on the console.
      {"empty result file name",
       {"in.txt", "out.txt", "ans.txt", ""},
       "\n",
       3,
       nullptr,
       ""},
      {"empty result file name, XML form",
       {"in.txt", "out.txt", "ans.txt", "", "-kvaro"},
       "\n",
       3,
       nullptr,
       ""},
  };
  for (const auto& c : cases) {
    Sandbox dir;
    writeWrongAnswerTest(dir);
    Launch launch;
    launch.args = c.args;
    expectRun(runChecker(dir, launch), c.console, c.exitCode, c.name);
    for (const char* name : {"res.txt", "-kvaro"}) {
      if (c.resultName != nullptr && std::string(name) == c.resultName) {
        EXPECT_EQ(dir.read(name), c.result) << c.name;
      } else {
        EXPECT_FALSE(dir.exists(name)) << c.name << ": " << name << " must not be written";
      }
    }
  }
}

// Each argument is one file name, whatever bytes it holds; nothing is split
// at spaces and nothing is unquoted.
}  // namespace
}  // namespace e2e
