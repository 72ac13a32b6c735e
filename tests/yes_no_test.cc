#include "checker/yes_no.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "checklib/checklib.h"
#include "tests/support/fake_platform.h"
#include "tests/support/run_to_exit.h"

namespace checker {
namespace {

std::string accepted() { return "<10>ok <7><7>Ok <7>\n<7>"; }
std::string wrongAnswer(std::string_view comment) {
  return "<12>wrong answer <7><7>" + std::string(comment) + " <7>\n<7>";
}
std::string presentationError(std::string_view comment) {
  return "<12>wrong output format <7><7>" + std::string(comment) + " <7>\n<7>";
}

struct Files {
  std::optional<std::string> answer;  // nothing: the answer file is missing
  std::optional<std::string> output;  // nothing: the output file is missing
};

fake::Outcome check(const Files& run, std::size_t chunk, bool resultFile = false) {
  fake::FakePlatform fake;
  fake.addFile("in", "2\r\n");
  if (run.answer) fake.addFile("ans", *run.answer);
  if (run.output) fake.addFile("out", *run.output);
  fake.setChunkSize(chunk);
  if (resultFile) {
    fake.setArguments({"in", "out", "ans", "res"});
  } else {
    fake.setArguments({"in", "out", "ans"});
  }
  const fake::Outcome outcome = fake::runToExit(fake, [] {
    checklib::startUp();
    checkYesNoAnswers();
  });
  EXPECT_EQ("", outcome.protocolErrors);
  return outcome;
}

constexpr std::size_t ChunkSizes[] = {1, 7, 4096};

TEST(YesNoTest, VerdictsForAnswersLineByLine) {
  struct Case {
    const char* name;
    Files run;
    int exitCode;
    std::string console;
  };
  const std::string jury240(240, 'Y');
  const std::string contestant240(240, 'x');
  const Case cases[] = {
      {"case and trailing spaces do not matter", {"YES\r\nNO\r\n", "yes  \r\nno \r\n"}, 0, accepted()},
      {"first wrong answer, contestant's first", {"YES\r\nYES\r\n", "NO\r\nYES\r\n"}, 1,
       wrongAnswer("Wrong response: NO <> YES")},
      {"only the first mismatch is reported", {"YES\r\nNO\r\n", "NO\r\nYES\r\n"}, 1,
       wrongAnswer("Wrong response: NO <> YES")},
      {"unknown answer after a wrong one", {"YES\r\nYES\r\n", "NO\r\nmaybe\r\n"}, 2,
       presentationError("Unknown response: MAYBE")},
      {"extra line", {"YES\r\n", "YES\r\nNO\r\n"}, 2, presentationError("Extra data in file")},
      {"extra line after a wrong answer", {"YES\r\n", "NO\r\nYES\r\n"}, 2,
       presentationError("Extra data in file")},
      {"blanks after the last answer", {"YES\r\n", "YES\r\n \t\r\n\r\n"}, 0, accepted()},
      {"fewer lines", {"YES\r\nNO\r\n", "YES\r\n"}, 2, presentationError("Unknown response: ")},
      {"empty output", {"YES\r\n", ""}, 2, presentationError("Unknown response: ")},
      {"empty first contestant line", {"YES\r\n", "\r\nYES\r\n"}, 2, presentationError("Unknown response: ")},
      {"blank-only contestant line", {"YES\r\n", "   \r\nYES\r\n"}, 2, presentationError("Unknown response: ")},
      {"tab before the answer", {"YES\r\n", "\tYES\r\n"}, 2, presentationError("Unknown response: \tYES")},
      {"empty answer, empty output", {"", ""}, 0, accepted()},
      {"empty answer, blank output", {"", " \t\r\n \n"}, 0, accepted()},
      {"empty answer, data in output", {"", "YES\r\n"}, 2, presentationError("Extra data in file")},
      {"missing answer, blank output", {std::nullopt, "\r\n\t "}, 0, accepted()},
      {"missing answer, data in output", {std::nullopt, "  x"}, 2, presentationError("Extra data in file")},
      {"blank-only answer", {" \r\n\t\r\n", ""}, 0, accepted()},
      {"jury line normalised", {"  yes \r\n", "YES\r\n"}, 0, accepted()},
      {"blanks before a jury line are skipped", {"\t YES\r\n", "YES\r\n"}, 0, accepted()},
      {"jury line ending in a tab is a Fail", {"YES\t\r\n", "YES\r\n"}, 3,
       "<tone><12>FAIL <7><7>Unknown response: YES\t (ans) <7>\n"},
      {"jury line not an answer is a Fail", {"MAYBE\r\n", "no\r\n"}, 3,
       "<tone><12>FAIL <7><7>Unknown response: MAYBE (ans) <7>\n"},
      {"malformed jury line after a mismatch", {"YES\r\nmaybe\r\n", "NO\r\nYES\r\n"}, 3,
       "<tone><12>FAIL <7><7>Unknown response: MAYBE (ans) <7>\n"},
      {"blank lines in the answer skipped", {"\r\n  \r\nYES\r\n\r\n\t\r\nNO\r\n\r\n", "YES\r\nNO\r\n"}, 0,
       accepted()},
      {"any line ends, no last one", {"YES\nNO\rYES\r\n", "yes\rNO\nYes"}, 0, accepted()},
      {"data after the marker ignored", {"YES\r\n", std::string("YES\r\n\x1A" "NO\r\n")}, 0, accepted()},
      {"jury line cut in the comment", {jury240 + "\r\n", "NO\r\n"}, 3,
       "<tone><12>FAIL <7><7>Unknown response: " + std::string(237, 'Y') + "<7>\n"},
      {"contestant line cut in the comment", {"YES\r\n", contestant240 + "\r\n"}, 2,
       "<12>wrong output format <7><7>Unknown response: " + std::string(237, 'X') + "<7>\n<7>"},
      {"cp866 Cyrillic upper-cased in the comment", {"YES\r\n", "\xA4\xA0\xEF\r\n"}, 2,
       presentationError("Unknown response: \x84\x80\x9F")},
      {"cp866 Cyrillic jury line upper-cased", {"\xAD\xA5\xE2\r\n", "yes\r\n"}, 3,
       "<tone><12>FAIL <7><7>Unknown response: \x8D\x85\x92 (ans) <7>\n"},
      {"missing output", {"YES\r\n", std::nullopt}, 2, presentationError("File not found out")},
      {"output line too long", {"YES\r\n", std::string(256, 'Y') + "\r\n"}, 2,
       presentationError("Line too long")},
      {"answer line too long", {std::string(256, 'Y') + "\r\n", "YES\r\n"}, 3,
       "<tone><12>FAIL <7><7>Line too long (ans) <7>\n"},
  };
  for (const Case& c : cases) {
    for (std::size_t chunk : ChunkSizes) {
      SCOPED_TRACE(std::string(c.name) + ", chunk " + std::to_string(chunk));
      const fake::Outcome outcome = check(c.run, chunk);
      EXPECT_EQ(c.exitCode, outcome.exitCode);
      EXPECT_EQ(c.console, outcome.console);
    }
  }
}

TEST(YesNoTest, VerdictGoesToTheNamedResultFile) {
  struct Case {
    const char* name;
    Files run;
    std::string file;
  };
  const Case cases[] = {
      {"accepted", {"YES\r\n", "YES\r\n"},
       ".Quivrel Result Number = 0\r\n.Result name (optional) = ok \r\n.Check Comments = Ok\r\n"},
      {"wrong answer", {"YES\r\n", "NO\r\n"},
       ".Quivrel Result Number = 1\r\n.Result name (optional) = wrong answer \r\n"
       ".Check Comments = Wrong response: NO <> YES\r\n"},
      {"presentation error", {"YES\r\n", "YES\r\nNO\r\n"},
       ".Quivrel Result Number = 2\r\n.Result name (optional) = wrong output format \r\n"
       ".Check Comments = Extra data in file\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fake::Outcome outcome = check(c.run, 4096, true);
    EXPECT_EQ(0, outcome.exitCode);
    EXPECT_EQ("\n<7>", outcome.console);
    EXPECT_EQ(c.file, outcome.file("res"));
  }
}

}  // namespace
}  // namespace checker
