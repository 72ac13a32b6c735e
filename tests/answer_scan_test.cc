// The bulk scans against a model of the byte-by-byte loop, with and without
// vector instructions.
#include "checker/answer_scan.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "checker/answer_scan_internal.h"
#include "textutil/textutil.h"

namespace checker {
namespace {

Bytes bytesOf(const std::string& s) { return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()}; }

// One line as the byte loop reads it from `bytes` at `pos`, or nothing when
// these bytes alone cannot tell (no line end yet, a CR last) or the loop would
// fail (a line over 255 bytes).
struct ModelLine {
  std::string normalised;
  std::size_t next;
};

std::optional<ModelLine> modelLine(const std::string& bytes, std::size_t pos, bool skipBlanks) {
  if (skipBlanks) {
    while (pos < bytes.size() && std::string_view(" \t\r\n").find(bytes[pos]) != std::string_view::npos) ++pos;
  }
  std::size_t end = pos;
  while (end < bytes.size() && bytes[end] != '\n' && bytes[end] != '\r') ++end;
  if (end == bytes.size() || end - pos > 255) return std::nullopt;
  std::size_t next = end + 1;
  if (bytes[end] == '\r') {
    if (next == bytes.size()) return std::nullopt;
    if (bytes[next] == '\n') ++next;
  }
  const checklib::Text255 text(std::string_view(bytes).substr(pos, end - pos));
  return ModelLine{std::string(checklib::upperCase866(checklib::trimSpaces(text)).view()), next};
}

bool isAnswer(const std::string& line) { return line == "YES" || line == "NO"; }

// The line ends in the first `n` bytes as the streams count them: every LF,
// and every CR whose next byte is not a LF.
std::size_t lineEndsBefore(const std::string& bytes, std::size_t n) {
  std::size_t ends = 0;
  for (std::size_t i = 0; i < n; ++i) {
    if (bytes[i] == '\n' || (bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n'))) ++ends;
  }
  return ends;
}

// Checks that what a scan took is a whole number of line pairs, each of which
// the byte loop would pass over without a verdict or a change of state.
void expectTakenPairsAgree(const std::string& jury, const std::string& contestant, bool wrongFound,
                           Agreed taken, const std::string& label) {
  std::size_t j = 0, c = 0;
  while (j < taken.jury || c < taken.contestant) {
    const auto juryLine = modelLine(jury, j, true);
    const auto contestantLine = modelLine(contestant, c, false);
    ASSERT_TRUE(juryLine && contestantLine) << label << ": took an undecidable pair at " << j << "/" << c;
    ASSERT_TRUE(isAnswer(contestantLine->normalised)) << label << ": took a malformed line at " << c;
    ASSERT_TRUE(wrongFound || juryLine->normalised == contestantLine->normalised)
        << label << ": took a mismatch at " << j << "/" << c;
    j = juryLine->next;
    c = contestantLine->next;
    ASSERT_LE(j, taken.jury) << label;
    ASSERT_LE(c, taken.contestant) << label;
  }
  EXPECT_EQ(j, taken.jury) << label;
  EXPECT_EQ(c, taken.contestant) << label;
  // The streams take these counts instead of counting the bytes again.
  EXPECT_EQ(lineEndsBefore(jury, taken.jury), taken.juryLineEnds) << label;
  EXPECT_EQ(lineEndsBefore(contestant, taken.contestant), taken.contestantLineEnds) << label;
}

class AnswerScanTest : public testing::TestWithParam<bool> {
 protected:
  void SetUp() override { useVectorInstructions(GetParam()); }
  void TearDown() override { useVectorInstructions(true); }
};

INSTANTIATE_TEST_SUITE_P(Paths, AnswerScanTest, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& param) { return param.param ? "Vector" : "Portable"; });

std::string repeat(const std::string& line, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += line;
  return out;
}

TEST_P(AnswerScanTest, TakesIdenticalCleanLinesUpToTheLastWholeLine) {
  const std::string text = repeat("YES\nNO\r\n", 100) + "YE";
  const Agreed taken = scanAgreeingLines(bytesOf(text), bytesOf(text), false);
  EXPECT_EQ(800u, taken.jury);
  EXPECT_EQ(800u, taken.contestant);
}

TEST_P(AnswerScanTest, TakesMessyAnswersThatAgree) {
  const std::string jury = repeat("YES\nNO\n", 200);
  const std::string contestant = repeat("yEs  \r\nno\r\n", 200);
  const Agreed taken = scanAgreeingLines(bytesOf(jury), bytesOf(contestant), false);
  expectTakenPairsAgree(jury, contestant, false, taken, "messy");
  // All but the last pair: after it, the buffers end, and the scan cannot
  // see whether the jury has more.
  EXPECT_GE(taken.jury, jury.size() - 8);
}

TEST_P(AnswerScanTest, StopsBeforeTheFirstMismatchUntilOneIsKnown) {
  const std::string jury = repeat("YES\n", 300) + "NO\n" + repeat("YES\n", 300);
  const std::string contestant = repeat("YES\n", 301) + repeat("YES\n", 300);
  const Agreed before = scanAgreeingLines(bytesOf(jury), bytesOf(contestant), false);
  EXPECT_EQ(1200u, before.jury);
  EXPECT_EQ(1200u, before.contestant);
  const Agreed after = scanAgreeingLines(bytesOf(jury), bytesOf(contestant), true);
  EXPECT_GT(after.jury, 1203u);
  expectTakenPairsAgree(jury, contestant, true, after, "after mismatch");
}

TEST_P(AnswerScanTest, LeavesWhatOnlyTheByteLoopDecides) {
  struct Case {
    const char* name;
    std::string jury, contestant;
  };
  const std::string clean = repeat("YES\n", 40);
  const Case cases[] = {
      {"blank contestant line", clean + "YES\n", clean + "\nYES\n"},
      {"tab before answer", clean + "YES\n", clean + "\tYES\n"},
      {"CR last in the buffer", clean + "YES\nNO\n", clean + "YES\r"},
      {"other text", clean + "YES\n", clean + "MAYBE\n"},
      {"jury other text", clean + "MAYBE\n", clean + "YES\n"},
      {"256-byte line", clean + "YES\n", clean + "YES" + std::string(253, ' ') + "\n"},
      {"cyrillic", clean + "YES\n", clean + "\xD0\x94\n"},
      {"nul", clean + "YES\n", clean + std::string("YES\0\n", 5)},
  };
  for (const Case& c : cases) {
    const Agreed taken = scanAgreeingLines(bytesOf(c.jury), bytesOf(c.contestant), false);
    expectTakenPairsAgree(c.jury, c.contestant, false, taken, c.name);
    EXPECT_EQ(clean.size(), taken.contestant) << c.name;
  }
}

TEST_P(AnswerScanTest, LongLineOf255BytesIsTaken) {
  const std::string jury = "YES\n" + repeat("NO\n", 40);
  const std::string contestant = "YES" + std::string(252, ' ') + "\n" + repeat("NO\n", 40);
  const Agreed taken = scanAgreeingLines(bytesOf(jury), bytesOf(contestant), false);
  expectTakenPairsAgree(jury, contestant, false, taken, "255");
  EXPECT_GT(taken.contestant, 256u);
}

// Random text made of the pieces that matter, so that clean runs, their ends
// and everything the byte loop must decide meet at every offset.
std::string randomText(std::mt19937& random, std::size_t lines, int messiness) {
  static const char* const clean[] = {"YES\n", "NO\n", "YES\r\n", "NO\r\n"};
  static const char* const messy[] = {"yes\n", "nO  \r\n", " YES\n", "\n", "\r", "MAYBE\n", "YES \t\n",
                                      "no\r\r\n", "\x1A", "y\n", "\xE0\n", "YESNO\n", "  \n", "NO \n"};
  std::string out;
  for (std::size_t i = 0; i < lines; ++i) {
    if (static_cast<int>(random() % 100) < messiness) {
      out += messy[random() % std::size(messy)];
    } else {
      out += clean[random() % std::size(clean)];
    }
  }
  return out;
}

TEST_P(AnswerScanTest, RandomTextOnlyTakesPairsTheByteLoopWouldPass) {
  std::mt19937 random(20261222);
  for (int round = 0; round < 400; ++round) {
    const int messiness = round % 4 == 0 ? 0 : round % 20;
    const std::string jury = randomText(random, 50 + random() % 2000, messiness);
    // Mostly the same answers, sometimes other ones or other bytes.
    std::string contestant = round % 3 == 0 ? jury : randomText(random, 50 + random() % 2000, messiness);
    const bool wrongFound = round % 5 == 0;
    const Agreed taken = scanAgreeingLines(bytesOf(jury), bytesOf(contestant), wrongFound);
    expectTakenPairsAgree(jury, contestant, wrongFound, taken, "round " + std::to_string(round));
    if (testing::Test::HasFailure()) return;
  }
}

TEST(AnswerScanPathsTest, VectorAndPortableScansAgree) {
  std::mt19937 random(7);
  for (int round = 0; round < 300; ++round) {
    const std::string jury = randomText(random, 100 + random() % 3000, round % 7);
    const std::string contestant = round % 2 == 0 ? jury : randomText(random, 100 + random() % 3000, round % 7);
    useVectorInstructions(true);
    const Agreed vector = scanAgreeingLines(bytesOf(jury), bytesOf(contestant), round % 3 == 0);
    const std::size_t vectorPrefix = cleanCommonPrefix(bytesOf(jury), bytesOf(contestant));
    useVectorInstructions(false);
    const Agreed portable = scanAgreeingLines(bytesOf(jury), bytesOf(contestant), round % 3 == 0);
    EXPECT_EQ(portable.jury, vector.jury) << "round " << round;
    EXPECT_EQ(portable.contestant, vector.contestant) << "round " << round;
    EXPECT_EQ(cleanCommonPrefixPortable(bytesOf(jury), bytesOf(contestant)), vectorPrefix) << "round " << round;
  }
  useVectorInstructions(true);
}

}  // namespace
}  // namespace checker
