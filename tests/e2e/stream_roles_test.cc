// Files that cannot be opened or read, told by whose file it is: the
// contestant's output is the contestant's fault, the test input and the jury
// answer are the jury's.
#include <optional>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "tests/e2e/e2e_support.h"

namespace e2e {
namespace {

// Reading /proc/self/mem from its start fails with EIO: a real read error.
constexpr const char* Unreadable = "/proc/self/mem";

struct File {
  std::string name;
  std::string bytes;
};

struct RoleCase {
  const char* name;
  std::vector<File> files;  // "sub" is always a directory
  std::vector<std::string> args;
  std::string console;
  int exitCode;
  std::optional<std::string> result;  // bytes of res.txt, when named
};

void runCases(const std::vector<RoleCase>& cases) {
  for (const RoleCase& c : cases) {
    Sandbox dir;
    dir.makeDir("sub");
    for (const File& f : c.files) dir.write(f.name, f.bytes);
    Launch launch;
    launch.args = c.args;
    expectRun(runChecker(dir, launch), c.console, c.exitCode, c.name);
    if (c.result) {
      EXPECT_EQ(dir.read("res.txt"), *c.result) << c.name;
    }
  }
}

const std::vector<File> Standard = {{"in.txt", ""}, {"out.txt", "YES\r\n"}, {"ans.txt", "YES\r\n"}};

TEST(StreamRolesTest, OpenAndReadFailuresByRole) {
  runCases({
      {"missing contestant output",
       Standard,
       {"in.txt", "none.txt", "ans.txt"},
       "wrong output format File not found none.txt \n",
       2,
       std::nullopt},
      {"directory as contestant output",
       Standard,
       {"in.txt", "sub", "ans.txt"},
       "wrong output format File not found sub \n",
       2,
       std::nullopt},
      {"missing test input reads as empty",
       Standard,
       {"none.txt", "out.txt", "ans.txt"},
       "ok Ok \n",
       0,
       std::nullopt},
      {"directory as test input is a Fail",
       Standard,
       {"sub", "out.txt", "ans.txt"},
       "FAIL Read errorsub (sub) \n",
       3,
       std::nullopt},
      // Lines that would change the verdict in the output's or the answer's role.
      {"test input is opened but never judged",
       {{"in.txt", "NO\r\nMAYBE\r\n" + std::string(1000, 'x')},
        {"out.txt", "YES\r\n"},
        {"ans.txt", "YES\r\n"}},
       {"in.txt", "out.txt", "ans.txt"},
       "ok Ok \n",
       0,
       std::nullopt},
      {"directory as jury answer is a Fail, even with blank output",
       {{"in.txt", ""}, {"out.txt", "\r\n"}},
       {"in.txt", "out.txt", "sub"},
       "FAIL Read errorsub (sub) \n",
       3,
       std::nullopt},
      {"missing jury answer reads as empty",
       Standard,
       {"in.txt", "out.txt", "none.txt"},
       "wrong output format Extra data in file \n",
       2,
       std::nullopt},
      {"unreadable contestant output",
       Standard,
       {"in.txt", Unreadable, "ans.txt"},
       "FAIL Read error/proc/self/mem \n",
       3,
       std::nullopt},
      {"unreadable test input",
       Standard,
       {Unreadable, "out.txt", "ans.txt"},
       "FAIL Read error/proc/self/mem (/proc/self/mem) \n",
       3,
       std::nullopt},
      {"unreadable jury answer",
       Standard,
       {"in.txt", "out.txt", Unreadable},
       "FAIL Read error/proc/self/mem (/proc/self/mem) \n",
       3,
       std::nullopt},
      {"test input is opened before the output",
       Standard,
       {Unreadable, "none.txt", "ans.txt"},
       "FAIL Read error/proc/self/mem (/proc/self/mem) \n",
       3,
       std::nullopt},
      {"output is opened before the answer",
       Standard,
       {"in.txt", "none.txt", Unreadable},
       "wrong output format File not found none.txt \n",
       2,
       std::nullopt},
      {"missing contestant output, result file",
       Standard,
       {"in.txt", "none.txt", "ans.txt", "res.txt"},
       "\n",
       0,
       ".Quivrel Result Number = 2\r\n.Result name (optional) = wrong output format \r\n"
       ".Check Comments = File not found none.txt\r\n"},
      {"unreadable contestant output, result file",
       Standard,
       {"in.txt", Unreadable, "ans.txt", "res.txt"},
       "\n",
       3,
       ".Quivrel Result Number = 3\r\n.Result name (optional) = FAIL \r\n"
       ".Check Comments = Read error/proc/self/mem\r\n"},
      {"unreadable jury answer, XML result file",
       Standard,
       {"in.txt", "out.txt", Unreadable, "res.txt", "-kvaro"},
       "\n",
       3,
       "<result outcome = \"fail\">Read error/proc/self/mem (/proc/self/mem)</result>\r\n"},
  });
}

// Names open files whole, however long; only the messages quoting them are
// cut at 255 bytes.
TEST(StreamRolesTest, LongFileNames) {
  const std::string folder = std::string(200, 'd') + "/";
  const std::string longOut = folder + std::string(200, 'o');
  const std::string longAns = folder + std::string(200, 'a');
  const std::string longRes = folder + std::string(200, 'r');
  const std::vector<File> longFiles = {{"in.txt", ""}, {longOut, "NO\r\n"}, {longAns, "YES\r\n"}};
  runCases({
      {"quoted name fills 254 bytes",
       {},
       {"in.txt", std::string(239, 'o'), "ans.txt"},
       "wrong output format File not found " + std::string(239, 'o') + " \n",
       2,
       std::nullopt},
      {"quoted name fills 255 bytes",
       {},
       {"in.txt", std::string(240, 'o'), "ans.txt"},
       "wrong output format File not found " + std::string(240, 'o') + "\n",
       2,
       std::nullopt},
      {"quoted name is cut",
       {},
       {"in.txt", longOut, "ans.txt"},
       "wrong output format File not found " + folder + std::string(39, 'o') + "\n",
       2,
       std::nullopt},
      {"jury's name is cut after the message",
       {{"in.txt", ""}, {"out.txt", "YES\r\n"}, {longAns, std::string(256, 'Y')}},
       {"in.txt", "out.txt", longAns},
       "FAIL Line too long (" + std::string(200, 'd') + "/" + std::string(39, 'a') + "\n",
       3,
       std::nullopt},
  });
  Sandbox dir;
  for (const File& f : longFiles) dir.write(f.name, f.bytes);
  Launch launch;
  launch.args = {"in.txt", longOut, longAns, longRes};
  expectRun(runChecker(dir, launch), "\n", 0, "long names are opened whole");
  EXPECT_EQ(dir.read(longRes),
            ".Quivrel Result Number = 1\r\n.Result name (optional) = wrong answer \r\n"
            ".Check Comments = Wrong response: NO <> YES\r\n");
}

}  // namespace
}  // namespace e2e
