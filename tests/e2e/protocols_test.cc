// The judge protocols end to end: each verdict of the bundled checker and of
// a library checker, run as each judge runs it, with every byte it leaves on
// the exit code, standard output, standard error and in the feedback files.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "textutil/utf8.h"
#include "tests/e2e/e2e_support.h"

namespace e2e {
namespace {

bool isValidUtf8(const std::string& text) {
  for (std::size_t at = 0; at < text.size();) {
    char32_t codePoint = 0;
    const std::size_t length = checklib::platform::utf8Sequence(text, at, codePoint);
    if (length == 0) return false;
    at += length;
  }
  return true;
}

using Files = std::map<std::string, std::string>;

// A contestant's line with every character that ends a line in Unicode but
// LF and CR (LS, PS, NEL, VT, FF), and as the judges' texts show it in UTF-8.
const std::string LineEndsBeyondLf =
    "a\xE2\x80\xA8"
    "b\xE2\x80\xA9"
    "c\xC2\x85"
    "d\x0B"
    "e\x0C"
    "f";
const std::string LineEndsBeyondLfShown =
    "a\xEF\xBF\xBD"
    "b\xEF\xBF\xBD"
    "c\xEF\xBF\xBD"
    "d\xE2\x99\x82"
    "e\xE2\x99\x80"
    "f";

// Every file in `folder` of the sandbox, by name.
Files filesIn(const Sandbox& dir, const std::string& folder) {
  Files files;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(dir.fullPath(folder), error)) {
    const std::string name = entry.path().filename().string();
    files[name] = dir.read(folder.empty() ? name : folder + "/" + name).value_or("<not a file>");
  }
  return files;
}

const std::string Library = "library";
const std::string Bundled = "bundled";

struct KattisCase {
  const char* label;
  const std::string& program;  // Library or Bundled
  std::string input;
  std::string answer;
  std::string output;  // the team output, on standard input
  int exitCode;
  std::string console;
  Files feedback;
  std::vector<std::string> extra = {};
  bool slash = false;  // whether the feedback dir is passed with a "/"
};

// The test input's first word tells the library checker what to do.
const KattisCase kattisCases[] = {
    {"accepted", Bundled, "", "YES\nNO\n", "yes\nno\n", 42, "ok Ok \n", {{"judgemessage.txt", "ok Ok\n"}}},
    {"accepted, dir with /", Bundled, "", "YES\n", "YES\n", 42, "ok Ok \n", {{"judgemessage.txt", "ok Ok\n"}}, {}, true},
    {"wrong answer", Bundled, "", "YES\nNO\n", "YES\nYES\n", 43, "wrong answer Wrong response: YES <> NO \n",
     {{"judgemessage.txt", "wrong answer Wrong response: YES <> NO\n"}}},
    {"presentation error", Bundled, "", "YES\n", "MAYBE\n", 43, "wrong output format Unknown response: MAYBE \n",
     {{"judgemessage.txt", "wrong output format Unknown response: MAYBE\n"}}},
    {"data left in the output", Bundled, "", "YES\n", "YES\nNO\n", 43, "wrong output format Extra data in file \n",
     {{"judgemessage.txt", "wrong output format Extra data in file\n"}}},
    {"a broken answer is a judge error", Bundled, "", "MAYBE\n", "YES\n", 1,
     "FAIL Unknown response: MAYBE (ans.txt) \n", {{"judgemessage.txt", "FAIL Unknown response: MAYBE (ans.txt)\n"}}},
    {"0x1A is data in the output", Bundled, "", "YES\nNO\n", "YES\n\x1A\nNO\n", 43,
     "wrong output format Unknown response: \xE2\x86\x92 \n",
     {{"judgemessage.txt", "wrong output format Unknown response: \xE2\x86\x92\n"}}},
    // The texts are UTF-8: a contestant's UTF-8 is shown as it is.
    {"UTF-8 by default", Bundled, "", "YES\n", "caf\xC3\xA9\n", 43, "wrong output format Unknown response: CAF\xC3\xA9 \n",
     {{"judgemessage.txt", "wrong output format Unknown response: CAF\xC3\xA9\n"}}},
    {"0x1A is data in the answer", Bundled, "", "YES\x1A\n", "YES\n", 1,
     "FAIL Unknown response: YES\xE2\x86\x92 (ans.txt) \n",
     {{"judgemessage.txt", "FAIL Unknown response: YES\xE2\x86\x92 (ans.txt)\n"}}},
    {"library accepted", Library, "ok", "", "", 42, "ok all good \n", {{"judgemessage.txt", "ok all good\n"}}},
    {"library wrong answer", Library, "wrong", "", "", 43, "wrong answer wrong \n",
     {{"judgemessage.txt", "wrong answer wrong\n"}}},
    {"library presentation error", Library, "format", "", "", 43, "wrong output format badly formed \n",
     {{"judgemessage.txt", "wrong output format badly formed\n"}}},
    {"accepted with data left", Library, "ok", "", "42\n", 43,
     "wrong output format Extra data in the output: line 1, \"42\" \n",
     {{"judgemessage.txt", "wrong output format Extra data in the output: line 1, \"42\"\n"},
      {"teammessage.txt", "Extra data in the output: line 1, \"42\"\n"}}},
    {"library Fail", Library, "fail", "", "", 1, "FAIL the jury is wrong \n",
     {{"judgemessage.txt", "FAIL the jury is wrong\n"}}},
    {"unknown code", Library, "code", "", "", 1, "FAIL What is the code ???  \n",
     {{"judgemessage.txt", "FAIL What is the code ??? \n"}}},
    {"the net", Library, "none", "", "", 1, "FAIL Checker ended without a verdict \n",
     {{"judgemessage.txt", "FAIL Checker ended without a verdict\n"}}},
    {"partial score 0.5", Library, "score 0.5", "", "", 42, "ok scored \n",
     {{"judgemessage.txt", "ok scored\n"}, {"score.txt", "0.5\n"}}},
    {"partial score 1e-9", Library, "score 1e-9", "", "", 42, "ok scored \n",
     {{"judgemessage.txt", "ok scored\n"}, {"score.txt", "1e-09\n"}}},
    {"score 1", Library, "score 1", "", "", 42, "ok scored \n",
     {{"judgemessage.txt", "ok scored\n"}, {"score.txt", "1.0\n"}}},
    {"score 0 is a wrong answer, without score.txt", Library, "score 0", "", "", 43, "wrong answer scored \n",
     {{"judgemessage.txt", "wrong answer scored\n"}}},
    {"a partial score with data left", Library, "score 0.5", "", "7\n", 43,
     "wrong output format Extra data in the output: line 1, \"7\" \n",
     {{"judgemessage.txt", "wrong output format Extra data in the output: line 1, \"7\"\n"},
      {"teammessage.txt", "Extra data in the output: line 1, \"7\"\n"}}},
    {"score above 1", Library, "score 2", "", "", 1, "FAIL finishWithScore: score 2 is outside [0, 1] \n",
     {{"judgemessage.txt", "FAIL finishWithScore: score 2 is outside [0, 1]\n"}}},
    {"negative score", Library, "score -0.5", "", "", 1, "FAIL finishWithScore: score -0.5 is outside [0, 1] \n",
     {{"judgemessage.txt", "FAIL finishWithScore: score -0.5 is outside [0, 1]\n"}}},
    {"NaN score", Library, "nan", "", "", 1, "FAIL finishWithScore: score is not a number \n",
     {{"judgemessage.txt", "FAIL finishWithScore: score is not a number\n"}}},
    {"NaN score with its sign set", Library, "minus-nan", "", "", 1, "FAIL finishWithScore: score is not a number \n",
     {{"judgemessage.txt", "FAIL finishWithScore: score is not a number\n"}}},
    {"team message", Library, "team 0.5", "", "", 42, "ok the jury's line 2 is 17 \n",
     {{"judgemessage.txt", "ok the jury's line 2 is 17\n"}, {"teammessage.txt", "Look at line 2\n"},
      {"score.txt", "0.5\n"}}},
    {"team message on a wrong answer", Library, "team 0", "", "", 43, "wrong answer the jury's line 2 is 17 \n",
     {{"judgemessage.txt", "wrong answer the jury's line 2 is 17\n"}, {"teammessage.txt", "Look at line 2\n"}}},
    {"a Fail after a team message", Library, "team 2", "", "", 1,
     "FAIL line 1: real number 2 is out of range [0, 1] (in.txt) \n",
     {{"judgemessage.txt", "FAIL line 1: real number 2 is out of range [0, 1] (in.txt)\n"}}},
    {"line ends beyond LF in UTF-8", Library, "quote", "", LineEndsBeyondLf + "\n", 43,
     "wrong answer " + LineEndsBeyondLfShown + " \n",
     {{"judgemessage.txt", "wrong answer " + LineEndsBeyondLfShown + "\n"},
      {"teammessage.txt", LineEndsBeyondLfShown + "\n"}}, {"utf8"}},
    {"no arguments after the dir", Library, "arguments", "", "", 42, "ok arguments: \n",
     {{"judgemessage.txt", "ok arguments:\n"}}},
    {"arguments after the dir", Library, "arguments", "", "", 42, "ok arguments: [float_tolerance] [1e-6] \n",
     {{"judgemessage.txt", "ok arguments: [float_tolerance] [1e-6]\n"}}, {"float_tolerance", "1e-6"}, true},
    {"0x1A is data to the library", Library, "output", "", "a\x1A" "b\n", 43, "wrong answer a\xE2\x86\x92" "b \n",
     {{"judgemessage.txt", "wrong answer a\xE2\x86\x92" "b\n"}}},
};

Run runKattis(const Sandbox& dir, const KattisCase& c) {
  dir.write("in.txt", c.input);
  dir.write("ans.txt", c.answer);
  dir.write("out.txt", c.output);
  dir.makeDir("feedback");
  Launch launch;
  launch.program = &c.program == &Library ? PROTOCOL_USER_CHECKER_KATTIS_BINARY : CHECKER_KATTIS_BINARY;
  launch.args = {"in.txt", "ans.txt", c.slash ? "feedback/" : "feedback"};
  launch.args.insert(launch.args.end(), c.extra.begin(), c.extra.end());
  launch.standardInput = "out.txt";
  return runChecker(dir, launch);
}

TEST(KattisProtocolTest, EveryVerdictAsThePackageFormatSaysIt) {
  for (const KattisCase& c : kattisCases) {
    Sandbox dir;
    const e2e::Run run = runKattis(dir, c);
    expectRun(run, c.console, c.exitCode, c.label);
    EXPECT_EQ(c.feedback, filesIn(dir, "feedback")) << c.label;
  }
}

Run runCms(const Sandbox& dir, const std::string& program, const std::vector<std::string>& extra);

// A jury file that is there but cannot be read stops the judging in every
// protocol; the contestant's output that cannot be read is the contestant's.
TEST(ProtocolRolesTest, AnUnreadableFileIsAFailOrTheContestantsFaultByRole) {
  const struct {
    const char* label;
    const char* directory;  // the file that is a directory instead
    int kattisExit;
    std::string kattisMessage;
    int cmsExit;
    std::string cmsOut;
    std::string cmsErr;
  } cases[] = {
      {"test input", "in.txt", 1, "FAIL Read errorin.txt (in.txt)", 1, "", "FAIL Read errorin.txt (in.txt)\n"},
      {"jury answer", "ans.txt", 1, "FAIL Read errorans.txt (ans.txt)", 1, "", "FAIL Read errorans.txt (ans.txt)\n"},
      {"contestant output", "out.txt", 43, "wrong output format File not found standard input", 0, "0.0\n",
       "translate:wrong\nADMIN_MESSAGE: wrong output format File not found out.txt\n"},
  };
  for (const auto& c : cases) {
    {
      Sandbox dir;
      for (const char* name : {"in.txt", "ans.txt", "out.txt"}) {
        if (std::string(name) == c.directory) {
          dir.makeDir(name);
        } else {
          dir.write(name, "YES\n");
        }
      }
      dir.makeDir("feedback");
      Launch launch;
      launch.program = CHECKER_KATTIS_BINARY;
      launch.args = {"in.txt", "ans.txt", "feedback"};
      launch.standardInput = "out.txt";
      expectRun(runChecker(dir, launch), c.kattisMessage + " \n", c.kattisExit, std::string("kattis, ") + c.label);
      EXPECT_EQ((Files{{"judgemessage.txt", c.kattisMessage + "\n"}}), filesIn(dir, "feedback")) << c.label;
    }
    {
      Sandbox dir;
      for (const char* name : {"in.txt", "ans.txt", "out.txt"}) {
        if (std::string(name) == c.directory) {
          dir.makeDir(name);
        } else {
          dir.write(name, "YES\n");
        }
      }
      const e2e::Run run = runCms(dir, Bundled, {});
      EXPECT_EQ(c.cmsExit, run.exitCode) << c.label;
      EXPECT_EQ(c.cmsOut, run.out) << c.label;
      EXPECT_EQ(c.cmsErr, run.err) << c.label;
    }
  }
}

TEST(KattisProtocolTest, ABadCallIsAJudgeErrorThatWritesNothing) {
  const std::string usage =
      "FAIL Program must be run with the following arguments: "
      "<input> <answer> <feedback_dir> [<argument>...] < <team_output> \n";
  const struct {
    const char* label;
    std::vector<std::string> args;
    std::string console;
  } cases[] = {
      {"two arguments", {"in.txt", "ans.txt"}, usage},
      {"an empty feedback dir name", {"in.txt", "ans.txt", ""}, usage},
      {"a missing feedback dir", {"in.txt", "ans.txt", "missing"},
       "FAIL Can not write to the feedback directory missing \n"},
      {"a feedback dir that is a file", {"in.txt", "ans.txt", "in.txt"},
       "FAIL Can not write to the feedback directory in.txt \n"},
  };
  for (const auto& c : cases) {
    Sandbox dir;
    dir.write("in.txt", "");
    dir.write("ans.txt", "YES\n");
    dir.write("out.txt", "YES\n");
    Launch launch;
    launch.program = CHECKER_KATTIS_BINARY;
    launch.args = c.args;
    launch.standardInput = "out.txt";
    expectRun(runChecker(dir, launch), c.console, 1, c.label);
    EXPECT_EQ((Files{{"ans.txt", "YES\n"}, {"in.txt", ""}, {"out.txt", "YES\n"}}), filesIn(dir, "")) << c.label;
  }
}

TEST(KattisProtocolTest, NoTeamMessageIsLeftBesideAFail) {
  // The team message is written before score.txt, which cannot be: it goes
  // again, but a team message this run did not write stays.
  const std::string fail = "FAIL Can not write to the feedback directory feedback\n";
  const struct {
    const char* label;
    std::string input;
    Files before;  // besides score.txt, a directory
    Files after;
  } cases[] = {
      {"a team message written", "team 0.5", {}, {{"judgemessage.txt", fail}, {"score.txt", "<not a file>"}}},
      {"a team message found", "score 0.5", {{"teammessage.txt", "earlier\n"}},
       {{"judgemessage.txt", fail}, {"score.txt", "<not a file>"}, {"teammessage.txt", "earlier\n"}}},
  };
  for (const auto& c : cases) {
    Sandbox dir;
    dir.write("in.txt", c.input);
    dir.write("ans.txt", "");
    dir.write("out.txt", "");
    dir.makeDir("feedback");
    dir.makeDir("feedback/score.txt");
    for (const auto& [name, bytes] : c.before) dir.write("feedback/" + name, bytes);
    Launch launch;
    launch.program = PROTOCOL_USER_CHECKER_KATTIS_BINARY;
    launch.args = {"in.txt", "ans.txt", "feedback"};
    launch.standardInput = "out.txt";
    expectRun(runChecker(dir, launch), "FAIL Can not write to the feedback directory feedback \n", 1, c.label);
    EXPECT_EQ(c.after, filesIn(dir, "feedback")) << c.label;
  }
}

TEST(KattisProtocolTest, EveryByteOfAMessageReachesTheFilesAsUtf8OnOneLine) {
  for (const std::string encoding : {"cp866", "utf8"}) {
    Sandbox dir;
    dir.write("in.txt", "bytes");
    dir.write("ans.txt", "");
    dir.write("out.txt", "");
    dir.makeDir("feedback");
    Launch launch;
    launch.program = PROTOCOL_USER_CHECKER_KATTIS_BINARY;
    // The last argument chooses the checker's encoding; here it is an
    // argument after the feedback dir as well.
    launch.args = {"in.txt", "ans.txt", "feedback", encoding};
    launch.standardInput = "out.txt";
    const e2e::Run run = runChecker(dir, launch);
    EXPECT_EQ(43, run.exitCode) << encoding;
    for (const std::string name : {"judgemessage.txt", "teammessage.txt"}) {
      const std::string text = dir.read("feedback/" + name).value_or("");
      ASSERT_FALSE(text.empty()) << encoding << " " << name;
      EXPECT_TRUE(isValidUtf8(text)) << encoding << " " << name;
      EXPECT_EQ(text.size() - 1, text.find('\n')) << encoding << " " << name << ": one line, ended";
    }
  }
}

struct CmsCase {
  const char* label;
  const std::string& program;  // Library or Bundled
  std::string input;
  std::string answer;
  std::string output;
  int exitCode;
  std::string out;
  std::string err;
  std::vector<std::string> extra = {};
};

const CmsCase cmsCases[] = {
    {"accepted", Bundled, "", "YES\nNO\n", "yes\nno\n", 0, "1.0\n", "translate:success\nADMIN_MESSAGE: ok Ok\n"},
    {"the task type's argument", Bundled, "", "YES\n", "YES\n", 0, "1.0\n",
     "translate:success\nADMIN_MESSAGE: ok Ok\n", {"batch"}},
    {"wrong answer", Bundled, "", "YES\nNO\n", "YES\nYES\n", 0, "0.0\n",
     "translate:wrong\nADMIN_MESSAGE: wrong answer Wrong response: YES <> NO\n"},
    {"a contestant's MAYBE is the contestant's", Bundled, "", "YES\n", "MAYBE\n", 0, "0.0\n",
     "translate:wrong\nADMIN_MESSAGE: wrong output format Unknown response: MAYBE\n"},
    {"a broken answer is a failed evaluation", Bundled, "", "MAYBE\n", "YES\n", 1, "",
     "FAIL Unknown response: MAYBE (ans.txt)\n"},
    {"UTF-8 by default: a byte-order mark", Bundled, "", "YES\n", "\xEF\xBB\xBFyes\n", 0, "0.0\n",
     "translate:wrong\nADMIN_MESSAGE: wrong output format Unknown response: \xEF\xBB\xBFYES\n"},
    {"0x1A is data", Bundled, "", "YES\nNO\n", "YES\n\x1A\nNO\n", 0, "0.0\n",
     "translate:wrong\nADMIN_MESSAGE: wrong output format Unknown response: \xE2\x86\x92\n"},
    {"library accepted", Library, "ok", "", "", 0, "1.0\n", "translate:success\nADMIN_MESSAGE: ok all good\n"},
    {"library presentation error", Library, "format", "", "", 0, "0.0\n",
     "translate:wrong\nADMIN_MESSAGE: wrong output format badly formed\n"},
    {"accepted with data left", Library, "ok", "", "1\n", 0, "0.0\n",
     "Extra data in the output: line 1, \"1\"\nADMIN_MESSAGE: wrong output format Extra data in the output: line 1, "
     "\"1\"\n"},
    {"library Fail", Library, "fail", "", "", 1, "", "FAIL the jury is wrong\n"},
    {"the net", Library, "none", "", "", 1, "", "FAIL Checker ended without a verdict\n"},
    {"partial score 0.5", Library, "score 0.5", "", "", 0, "0.5\n", "translate:partial\nADMIN_MESSAGE: ok scored\n"},
    {"partial score 1e-9", Library, "score 1e-9", "", "", 0, "1e-09\n",
     "translate:partial\nADMIN_MESSAGE: ok scored\n"},
    {"score 1", Library, "score 1", "", "", 0, "1.0\n", "translate:success\nADMIN_MESSAGE: ok scored\n"},
    {"score 0", Library, "score 0", "", "", 0, "0.0\n", "translate:wrong\nADMIN_MESSAGE: wrong answer scored\n"},
    {"score above 1", Library, "score 1.5", "", "", 1, "", "FAIL finishWithScore: score 1.5 is outside [0, 1]\n"},
    {"team message", Library, "team 0.5", "", "", 0, "0.5\n",
     "Look at line 2\nADMIN_MESSAGE: ok the jury's line 2 is 17\n"},
    {"a Fail after a team message", Library, "team 2", "", "", 1, "",
     "FAIL line 1: real number 2 is out of range [0, 1] (in.txt)\n"},
    // A contestant's output quoted as the team message is never one of
    // CMS's stock texts, nor is it after the spaces CMS strips.
    {"a quoted translate:success", Library, "quote", "", "translate:success\n", 0, "0.0\n",
     "translate\xEF\xBC\x9Asuccess\nADMIN_MESSAGE: wrong answer translate:success\n"},
    {"a quoted translate:partial", Library, "quote", "", "translate:partial\n", 0, "0.0\n",
     "translate\xEF\xBC\x9Apartial\nADMIN_MESSAGE: wrong answer translate:partial\n"},
    {"a quoted translate:wrong", Library, "quote", "", "translate:wrong\n", 0, "0.0\n",
     "translate\xEF\xBC\x9Awrong\nADMIN_MESSAGE: wrong answer translate:wrong\n"},
    {"a quoted translate:success after spaces", Library, "quote", "", "  translate:success\n", 0, "0.0\n",
     "  translate\xEF\xBC\x9Asuccess\nADMIN_MESSAGE: wrong answer   translate:success\n"},
    {"line ends beyond LF in UTF-8", Library, "quote", "", LineEndsBeyondLf + "\n", 0, "0.0\n",
     LineEndsBeyondLfShown + "\nADMIN_MESSAGE: wrong answer " + LineEndsBeyondLfShown + "\n", {"utf8"}},
    {"no extra arguments", Library, "arguments", "", "", 0, "1.0\n",
     "translate:success\nADMIN_MESSAGE: ok arguments:\n", {"outputonly"}},
    {"the answer is argument 2", Library, "answer-word", "jury", "contestant", 0, "0.0\n",
     "translate:wrong\nADMIN_MESSAGE: wrong answer jury\n"},
};

Run runCms(const Sandbox& dir, const std::string& program, const std::vector<std::string>& extra) {
  Launch launch;
  launch.program = &program == &Library ? PROTOCOL_USER_CHECKER_CMS_BINARY : CHECKER_CMS_BINARY;
  launch.args = {"in.txt", "ans.txt", "out.txt"};
  launch.args.insert(launch.args.end(), extra.begin(), extra.end());
  return runChecker(dir, launch);
}

TEST(CmsProtocolTest, EveryVerdictAsCmsReadsIt) {
  for (const CmsCase& c : cmsCases) {
    Sandbox dir;
    dir.write("in.txt", c.input);
    dir.write("ans.txt", c.answer);
    dir.write("out.txt", c.output);
    const e2e::Run run = runCms(dir, c.program, c.extra);
    EXPECT_EQ(c.exitCode, run.exitCode) << c.label;
    EXPECT_EQ(c.out, run.out) << c.label;
    EXPECT_EQ(c.err, run.err) << c.label;
  }
}

TEST(CmsProtocolTest, ABadCallIsAFailedEvaluation) {
  const std::string usage =
      "FAIL Program must be run with the following arguments: "
      "<input> <correct_output> <user_output> [<task_type>]\n";
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"in.txt", "ans.txt"}, {"in.txt", "ans.txt", "out.txt", "batch", "more"}}) {
    Sandbox dir;
    Launch launch;
    launch.program = CHECKER_CMS_BINARY;
    launch.args = args;
    const e2e::Run run = runChecker(dir, launch);
    EXPECT_EQ(1, run.exitCode) << args.size();
    EXPECT_EQ("", run.out) << args.size();
    EXPECT_EQ(usage, run.err) << args.size();
  }
}

// Whether a UTF-8 text holds a character CMS refuses in a message: a C0
// control other than the tab, or U+007F to U+00BF.
bool holdsRefusedCharacter(const std::string& line) {
  for (std::size_t i = 0; i < line.size(); ++i) {
    const auto byte = static_cast<unsigned char>(line[i]);
    if ((byte < 0x20 && byte != '\t') || byte == 0x7F) return true;
    if (byte == 0xC2 && i + 1 < line.size() && static_cast<unsigned char>(line[i + 1]) <= 0xBF) return true;
  }
  return false;
}

TEST(CmsProtocolTest, EveryByteOfAMessageReachesCmsAsCharactersItTakes) {
  for (const std::string encoding : {"cp866", "utf8"}) {
    Sandbox dir;
    dir.write("in.txt", "bytes");
    dir.write("ans.txt", "");
    dir.write("out.txt", "");
    const e2e::Run run = runCms(dir, Library, {encoding});
    EXPECT_EQ(0, run.exitCode) << encoding;
    EXPECT_EQ("0.0\n", run.out) << encoding;
    EXPECT_TRUE(isValidUtf8(run.err)) << encoding;
    const std::size_t firstEnd = run.err.find('\n');
    ASSERT_NE(std::string::npos, firstEnd) << encoding;
    const std::string team = run.err.substr(0, firstEnd);
    const std::string admin = run.err.substr(firstEnd + 1);
    ASSERT_TRUE(admin.starts_with("ADMIN_MESSAGE: wrong answer ")) << encoding << ": " << admin;
    ASSERT_TRUE(admin.ends_with("\n")) << encoding;
    const std::string adminText = admin.substr(0, admin.size() - 1);
    EXPECT_EQ(std::string::npos, adminText.find('\n')) << encoding;
    EXPECT_FALSE(holdsRefusedCharacter(team)) << encoding << ": " << team;
    EXPECT_FALSE(holdsRefusedCharacter(adminText)) << encoding << ": " << adminText;
    // Printable ASCII stays itself.
    EXPECT_NE(std::string::npos, team.find(" !\"#$%&'()*+,-./0123456789:;<=>?@ABC")) << encoding;
  }
}

TEST(ClassicProtocolTest, ScoresAndTeamMessagesAsTheClassicJudgesTakeThem) {
  const struct {
    const char* label;
    std::string input;
    std::string output;
    int exitCode;
    std::string console;
  } cases[] = {
      {"partial score", "score 0.5", "", 1, "wrong answer Score 0.5: scored \n"},
      {"partial score 1e-9", "score 1e-9", "", 1, "wrong answer Score 1e-09: scored \n"},
      {"score 1", "score 1", "", 0, "ok scored \n"},
      {"score 0", "score 0", "", 1, "wrong answer scored \n"},
      {"score outside", "score 2", "", 3, "FAIL finishWithScore: score 2 is outside [0, 1] \n"},
      {"a team message is dropped", "team 1", "", 0, "ok the jury's line 2 is 17 \n"},
      {"no extra arguments", "arguments", "", 0, "ok arguments: \n"},
      {"0x1A ends the data", "output", "a\x1A" "b\n", 1, "wrong answer a \n"},
      // Code page 866 stays the classic default.
      {"code page 866 by default", "output", "caf\xC3\xA9\n", 1, "wrong answer caf\xE2\x94\x9C\xD0\xB9 \n"},
  };
  for (const auto& c : cases) {
    Sandbox dir;
    dir.write("in.txt", c.input);
    dir.write("out.txt", c.output);
    dir.write("ans.txt", "");
    Launch launch;
    launch.program = PROTOCOL_USER_CHECKER_CLASSIC_BINARY;
    launch.args = {"in.txt", "out.txt", "ans.txt"};
    expectRun(runChecker(dir, launch), c.console, c.exitCode, c.label);
  }
}

}  // namespace
}  // namespace e2e
