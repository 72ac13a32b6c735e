// The kattis protocol's feedback directory where POSIX systems decide what
// may be written: links, FIFOs and other entries that are no regular file,
// hard links to the files read, and a directory the checker may not write to.
#include <unistd.h>

#include <cstddef>
#include <filesystem>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>

#include "gtest/gtest.h"
#include "tests/e2e/e2e_support.h"

namespace e2e {
namespace {

void writeTest(const Sandbox& dir) {
  dir.write("in.txt", "team 0.5");
  dir.write("ans.txt", "YES\n");
  dir.write("out.txt", "");
  dir.makeDir("feedback");
}

void expectTestKept(const Sandbox& dir, const std::string& label) {
  EXPECT_EQ("team 0.5", dir.read("in.txt").value_or("<none>")) << label;
  EXPECT_EQ("YES\n", dir.read("ans.txt").value_or("<none>")) << label;
  EXPECT_EQ("", dir.read("out.txt").value_or("<none>")) << label;
}

Launch kattisLaunch() {
  Launch launch;
  launch.program = PROTOCOL_USER_CHECKER_KATTIS_BINARY;
  launch.args = {"in.txt", "ans.txt", "feedback/"};
  launch.standardInput = "out.txt";
  return launch;
}

const std::string FeedbackFail = "FAIL Can not write to the feedback directory feedback/\n";
const std::string FeedbackFailLine = "FAIL Can not write to the feedback directory feedback/ \n";

TEST(KattisFeedbackPosixTest, AFeedbackFileThatIsAFileReadIsRefused) {
  // A hard link is the file's own entry in the directory: only its identity
  // tells it from a new file. The judge message, where it could be written,
  // says what went wrong.
  const struct {
    const char* link;
    const char* target;
    std::string judgeMessage;
  } cases[] = {
      {"feedback/judgemessage.txt", "ans.txt", "YES\n"},
      {"feedback/teammessage.txt", "in.txt", FeedbackFail},
      {"feedback/score.txt", "out.txt", FeedbackFail},
  };
  for (const auto& c : cases) {
    Sandbox dir;
    writeTest(dir);
    ASSERT_EQ(0, link(dir.fullPath(c.target).c_str(), dir.fullPath(c.link).c_str()));
    expectRun(runChecker(dir, kattisLaunch()), FeedbackFailLine, 1, c.link);
    expectTestKept(dir, c.link);
    EXPECT_EQ(c.judgeMessage, dir.read("feedback/judgemessage.txt").value_or("<none>")) << c.link;
  }
}

// What stands at `name`, links not followed.
std::string entryKind(const Sandbox& dir, const std::string& name) {
  std::error_code error;
  switch (std::filesystem::symlink_status(dir.fullPath(name), error).type()) {
    case std::filesystem::file_type::not_found: return "<none>";
    case std::filesystem::file_type::regular: return "<file>";
    case std::filesystem::file_type::directory: return "<directory>";
    case std::filesystem::file_type::symlink: return "<link>";
    case std::filesystem::file_type::fifo: return "<fifo>";
    default: return "<other>";
  }
}

constexpr const char* FeedbackFiles[] = {"judgemessage.txt", "teammessage.txt", "score.txt"};

// The feedback files as a run left them, one "name: bytes" each, but for
// `entry`, what stands there.
std::string feedbackLeft(const Sandbox& dir, std::string_view entry) {
  std::string left;
  for (const char* name : FeedbackFiles) {
    const std::string path = std::string("feedback/") + name;
    const std::string shown = name == entry ? entryKind(dir, path) : dir.read(path).value_or("<none>");
    left += std::string(name) + ": " + shown + ";";
  }
  return left;
}

TEST(KattisFeedbackPosixTest, AFeedbackEntryThatIsNoRegularFileIsRefused) {
  // The judge names the directory, not what stands in it. A link there,
  // wherever it leads, and an entry that is no regular file are judge
  // errors: nothing outside the directory changes, the entry stays as it
  // was, and a FIFO that no one reads does not keep the run waiting.
  enum class Entry { LinkToAFileOutside, DanglingLink, LinkToADirectory, Directory, FifoUnread, FifoRead };
  const struct {
    const char* name;
    Entry entry;
    const char* kind;  // what stands there, before the run and after it
  } entries[] = {
      {"a link to a file outside", Entry::LinkToAFileOutside, "<link>"},
      {"a dangling link", Entry::DanglingLink, "<link>"},
      {"a link to a directory outside", Entry::LinkToADirectory, "<link>"},
      {"a directory", Entry::Directory, "<directory>"},
      {"a FIFO that no one reads", Entry::FifoUnread, "<fifo>"},
      {"a FIFO that is read", Entry::FifoRead, "<fifo>"},
  };
  // The files are written in this order, each only once the one before it
  // is; a judge message written is then replaced by the Fail, and a team
  // message written is removed. Empty stands for the entry itself, which is
  // left as it was.
  const struct {
    std::string entry;
    std::string left[3];  // in the order of FeedbackFiles
  } files[] = {
      {"judgemessage.txt", {"", "<none>", "<none>"}},
      {"teammessage.txt", {FeedbackFail, "", "<none>"}},
      {"score.txt", {FeedbackFail, "<none>", ""}},
  };
  for (const auto& f : files) {
    for (const auto& e : entries) {
      const std::string label = f.entry + " is " + e.name;
      Sandbox dir;
      writeTest(dir);
      dir.write("outside.txt", "precious\n");
      dir.makeDir("outside");
      const std::string entry = "feedback/" + f.entry;
      std::unique_ptr<FifoReader> reader;
      switch (e.entry) {
        case Entry::LinkToAFileOutside:
          ASSERT_EQ(0, symlink(dir.fullPath("outside.txt").c_str(), dir.fullPath(entry).c_str()));
          break;
        case Entry::DanglingLink:
          ASSERT_EQ(0, symlink(dir.fullPath("nowhere.txt").c_str(), dir.fullPath(entry).c_str()));
          break;
        case Entry::LinkToADirectory:
          ASSERT_EQ(0, symlink(dir.fullPath("outside").c_str(), dir.fullPath(entry).c_str()));
          break;
        case Entry::Directory: dir.makeDir(entry); break;
        case Entry::FifoUnread: dir.makeFifo(entry); break;
        case Entry::FifoRead:
          dir.makeFifo(entry);
          reader = std::make_unique<FifoReader>(dir, entry);
          break;
      }
      expectRun(runChecker(dir, kattisLaunch()), FeedbackFailLine, 1, label);
      std::string expected;
      for (std::size_t i = 0; i < std::size(FeedbackFiles); ++i) {
        expected += std::string(FeedbackFiles[i]) + ": " + (f.left[i].empty() ? e.kind : f.left[i]) + ";";
      }
      EXPECT_EQ(expected, feedbackLeft(dir, f.entry)) << label;
      expectTestKept(dir, label);
      EXPECT_EQ("precious\n", dir.read("outside.txt").value_or("<none>")) << label;
      EXPECT_FALSE(dir.exists("nowhere.txt")) << label;
      EXPECT_TRUE(std::filesystem::is_empty(dir.fullPath("outside"))) << label;
      if (reader) {
        EXPECT_EQ("", reader->take()) << label;
      }
    }
  }
}

TEST(KattisFeedbackPosixTest, ABackslashEndingTheFeedbackDirIsPartOfItsName) {
  // Only Windows separates folders with a backslash: here the folder's name
  // ends in one, and the files go into it, not beside it.
  Sandbox dir;
  dir.write("in.txt", "ok");
  dir.write("ans.txt", "YES\n");
  dir.write("out.txt", "");
  dir.makeDir("feedback\\");
  Launch launch = kattisLaunch();
  launch.args = {"in.txt", "ans.txt", "feedback\\"};
  expectRun(runChecker(dir, launch), "ok all good \n", 42, "backslash");
  EXPECT_EQ("ok all good\n", dir.read("feedback\\/judgemessage.txt").value_or("<none>"));
  EXPECT_FALSE(dir.exists("feedback\\judgemessage.txt"));
}

TEST(KattisFeedbackPosixTest, AFeedbackFileLeftByAnEarlierRunHoldsOnlyThisRunsBytes) {
  // A judge may run the checker again in the same directory: the file is
  // written over and cut to this run's bytes, whatever was there before.
  const struct {
    const char* name;
    std::string before;
  } earlier[] = {
      {"longer", "wrong answer an older and much longer judge message\nwith a second line\n"},
      {"as long", "ok all goo!\n"},
      {"shorter", "ok\n"},
      {"empty", ""},
  };
  for (const auto& e : earlier) {
    Sandbox dir;
    dir.write("in.txt", "ok");
    dir.write("ans.txt", "YES\n");
    dir.write("out.txt", "");
    dir.makeDir("feedback");
    dir.write("feedback/judgemessage.txt", e.before);
    expectRun(runChecker(dir, kattisLaunch()), "ok all good \n", 42, e.name);
    EXPECT_EQ("ok all good\n", dir.read("feedback/judgemessage.txt").value_or("<none>")) << e.name;
  }
}

TEST(KattisFeedbackPosixTest, AReadOnlyFeedbackDirIsAJudgeError) {
  Sandbox dir;
  writeTest(dir);
  for (const char* name : {"in.txt", "out.txt", "ans.txt"}) dir.setMode(name, 0644);
  dir.setMode(".", 0755);
  dir.setMode("feedback", 0555);
  Launch launch = kattisLaunch();
  launch.unprivileged = true;  // root writes into any directory
  expectRun(runChecker(dir, launch), "FAIL Can not write to the feedback directory feedback/ \n", 1, "read-only");
  dir.setMode("feedback", 0755);
  EXPECT_FALSE(dir.exists("feedback/judgemessage.txt"));
}

TEST(KattisFeedbackPosixTest, AStandardInputThatIsADirectoryIsNoOutput) {
  Sandbox dir;
  writeTest(dir);
  dir.write("in.txt", "ok");
  Launch launch = kattisLaunch();
  launch.standardInput = "feedback";
  expectRun(runChecker(dir, launch), "wrong output format File not found standard input \n", 43, "directory");
  EXPECT_EQ("wrong output format File not found standard input\n", dir.read("feedback/judgemessage.txt").value_or(""));
}

TEST(KattisFeedbackPosixTest, AClosedStandardInputIsNoOutputEvenWhenAFileTakesItsDescriptor) {
  // Opened before the test input, the standard input cannot be mistaken
  // for the file that would take descriptor 0.
  Sandbox dir;
  writeTest(dir);
  dir.write("in.txt", "ok");
  Launch launch = kattisLaunch();
  launch.closedDescriptors = {0};
  expectRun(runChecker(dir, launch), "wrong output format File not found standard input \n", 43, "closed");
}

TEST(CmsPosixTest, AnOutcomeThatCannotBeWrittenIsAFailedEvaluation) {
  Sandbox dir;
  dir.write("in.txt", "ok");
  dir.write("ans.txt", "");
  dir.write("out.txt", "");
  Launch launch;
  launch.program = PROTOCOL_USER_CHECKER_CMS_BINARY;
  launch.args = {"in.txt", "ans.txt", "out.txt"};
  launch.closedDescriptors = {1};
  expectRun(runChecker(dir, launch), "FAIL Can not write to standard output\n", 1, "closed standard output");
}

}  // namespace
}  // namespace e2e
