// Large outputs through the whole checker, delivered in chunks of 1 byte (the
// buffers never hold a whole line, so every byte takes the byte-by-byte loop)
// and in larger chunks (the bulk scans decide most lines). Whatever the data,
// every chunking must give the same verdict, console and result file.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "checker/answer_scan_internal.h"
#include "checker/yes_no.h"
#include "checklib/checklib.h"
#include "tests/support/fake_platform.h"
#include "tests/support/run_to_exit.h"

namespace checker {
namespace {

fake::Outcome runChecker(const std::string& answer, const std::string& output, std::size_t chunk, bool vectors) {
  fake::FakePlatform fake;
  fake.addFile("in", "1\n");
  fake.addFile("ans", answer);
  fake.addFile("out", output);
  fake.setChunkSize(chunk);
  fake.setArguments({"in", "out", "ans", "res"});
  fake::Outcome outcome = fake::runToExit(fake, [vectors] {
    useVectorInstructions(vectors);
    checklib::startUp();
    checkYesNoAnswers();
  });
  useVectorInstructions(true);  // the runs share this process with every later test
  return outcome;
}

struct Generated {
  std::string name, answer, output;
};

constexpr int Kinds = 18;

// A line laid out in one of the ways the byte loop accepts, at random:
// leading and trailing spaces, letter case, LF, CR LF or a lone CR, now and
// then padded with spaces to 255 bytes. The jury's lines may have blanks
// before them and blank lines after them.
std::string mixedLine(std::mt19937& random, const std::string& word, bool jury) {
  static const char* const ends[] = {"\n", "\r\n", "\r"};
  std::string line = word;
  for (char& ch : line) {
    if (random() % 2 == 0) ch = static_cast<char>(ch + 0x20);
  }
  if (jury) {
    if (random() % 4 == 0) line = (random() % 2 == 0 ? "\t " : "  ") + line;
  } else {
    line = std::string(random() % 3, ' ') + line;
  }
  line += std::string(random() % 3, ' ');
  if (random() % 8 == 0) line += std::string(255 - line.size(), ' ');
  line += ends[random() % 3];
  if (jury && random() % 5 == 0) line += "\n \t\r\n";
  return line;
}

// A jury answer and a contestant output that mostly agree, with one kind of
// trouble placed at a random line: the places where the bulk scans must stop
// and leave the decision to the byte loop. Kinds from 12 on lay out every
// line at random.
Generated generate(std::mt19937& random, int kind, std::size_t lines) {
  const std::size_t trouble = random() % lines;
  std::string answer, output;
  const bool crlf = random() % 2 == 0;
  for (std::size_t i = 0; i < lines; ++i) {
    const bool yes = random() % 2 == 0;
    const std::string word = yes ? "YES" : "NO";
    std::string juryLine = kind >= 12 ? mixedLine(random, word, true) : word + (crlf ? "\r\n" : "\n");
    std::string line = word;
    if (kind >= 12) {
      line = mixedLine(random, word, false);
    } else if (kind == 1 || kind >= 6) {  // messy: letter case, trailing spaces, CR LF
      for (char& ch : line) {
        if (random() % 2 == 0) ch = static_cast<char>(ch + 0x20);
      }
      line += std::string(random() % 4, ' ');
      line += random() % 3 == 0 ? "\n" : "\r\n";
    } else {
      line += crlf ? "\r\n" : "\n";
    }
    if (i == trouble) {
      switch (kind) {
        case 2: line = yes ? "NO\n" : "YES\n"; break;                     // the first mismatch
        case 3: line = "MAYBE\n"; break;                                  // a malformed line
        case 4: line = "YES" + std::string(253, ' ') + "\n"; break;       // 256 bytes: too long
        case 5: line = word + std::string(255 - word.size(), ' ') + "\r\n"; break;  // 255 bytes: fine
        case 6: line += "\x1A" "garbage"; break;                          // the data ends here
        case 7: line = "\r" + line; break;                                // an empty line first
        case 8: juryLine += "\n \t\n"; break;                            // blank lines for the jury
        case 9: line = (yes ? "yes\r" : "no\r"); break;                   // a lone CR ends the line
        case 10: line = " " + line; break;                                // a leading space
        case 13: line = yes ? "no\r" : " YES\n"; break;                   // the first mismatch
        case 14: line = std::string(253, ' ') + word + "  \r\n"; break;   // over 255 bytes
        case 15: juryLine = word + " \t\r\n"; break;                      // a jury line with a tab
        case 16: juryLine = "\t" + word + std::string(256 - word.size(), ' ') + "\n"; break;  // too long
        case 17: line = "YES NO YES\n"; break;                            // three answers on a line
        default: break;
      }
    }
    answer += juryLine;
    output += line;
  }
  if (kind == 11) output += "YES\n";  // data after the last answer
  return {"kind " + std::to_string(kind), answer, output};
}

TEST(FastPathTest, EveryChunkingGivesTheSameOutcome) {
  std::mt19937 random(1222);
  for (int round = 0; round < 3 * Kinds; ++round) {
    const Generated g = generate(random, round % Kinds, 2000 + random() % 40000);
    const fake::Outcome reference = runChecker(g.answer, g.output, 1, false);
    ASSERT_GE(reference.exitCode, 0) << g.name;
    for (const std::size_t chunk : {7u, 4096u, 65536u, 100000u}) {
      for (const bool vectors : {false, true}) {
        const fake::Outcome outcome = runChecker(g.answer, g.output, chunk, vectors);
        const std::string label = g.name + ", round " + std::to_string(round) + ", chunk " +
                                  std::to_string(chunk) + (vectors ? ", vectors" : ", portable");
        EXPECT_EQ(reference.exitCode, outcome.exitCode) << label;
        EXPECT_EQ(reference.console, outcome.console) << label;
        EXPECT_EQ(reference.file("res"), outcome.file("res")) << label;
        EXPECT_EQ("", outcome.protocolErrors) << label;
      }
    }
  }
}

// Small cases of every kind, long enough for a bulk scan, split at every
// point: a chunk size of each length from 1 up puts buffer edges everywhere.
TEST(FastPathTest, SmallCasesGiveTheSameOutcomeAtEverySplit) {
  std::mt19937 random(31);
  for (int kind = 0; kind < Kinds; ++kind) {
    const Generated g = generate(random, kind, 40);
    const fake::Outcome reference = runChecker(g.answer, g.output, 1, false);
    const std::size_t longest = std::max(g.answer.size(), g.output.size());
    for (std::size_t chunk = 2; chunk <= longest + 1; ++chunk) {
      const fake::Outcome outcome = runChecker(g.answer, g.output, chunk, true);
      const std::string label = g.name + ", chunk " + std::to_string(chunk);
      EXPECT_EQ(reference.exitCode, outcome.exitCode) << label;
      EXPECT_EQ(reference.console, outcome.console) << label;
      EXPECT_EQ(reference.file("res"), outcome.file("res")) << label;
    }
  }
}

// Lines the scans cannot decide, each followed by many they can: after such a
// miss the byte loop takes some pairs alone before the scans resume, and no
// pair may be lost or taken twice on the way: the first mismatch is the first
// undecidable line, and one pair too few or too many on a side is a
// presentation error.
TEST(FastPathTest, ScansResumeAfterLinesTheyCannotDecide) {
  std::string answer, output;
  for (int i = 0; i < 3000; ++i) {
    const bool yes = i % 3 != 0;
    // A mismatch: the first one is told apart from the later ones, which
    // go the other way, by the message it gives.
    answer += i == 7 ? "NO\n" : i % 500 == 7 ? "YES\n" : (yes ? "YES\n" : "NO\n");
    output += i % 500 == 7 ? (i == 7 ? "yes \r\n" : "NO\n") : (yes ? "yes \r\n" : "NO\n");
  }
  const fake::Outcome reference = runChecker(answer, output, 1, false);
  EXPECT_EQ(".Quivrel Result Number = 1\r\n.Result name (optional) = wrong answer \r\n"
            ".Check Comments = Wrong response: YES <> NO\r\n",
            reference.file("res"));
  for (const std::size_t chunk : {7u, 4096u, 65536u}) {
    for (const bool vectors : {false, true}) {
      const fake::Outcome outcome = runChecker(answer, output, chunk, vectors);
      const std::string label = "chunk " + std::to_string(chunk) + (vectors ? ", vectors" : ", portable");
      EXPECT_EQ(reference.exitCode, outcome.exitCode) << label;
      EXPECT_EQ(reference.console, outcome.console) << label;
      EXPECT_EQ(reference.file("res"), outcome.file("res")) << label;
    }
  }
}

// A 0x1A ends the data wherever it lies, also in bytes the bulk scans read
// before anything searched them for it: each file with a marker, followed by
// more answers, must be judged as the file cut there. Around the buffer's
// edges, where the scans read on into a new chunk, and at random places, in
// lines the scans take whole and in messy ones.
TEST(FastPathTest, DataEndsAtTheMarkerWhereverItLies) {
  std::mt19937 random(77);
  std::string clean, messy;
  for (int i = 0; i < 40000; ++i) {
    const std::string word = random() % 2 == 0 ? "YES" : "NO";
    clean += word + "\n";
    messy += i % 7 == 0 ? " " + word + " \r\n" : word + "\n";
  }
  constexpr std::size_t Edge = checklib::reading::ByteSource::BufferSize;
  std::vector<std::size_t> places = {0, 1, 2, 3, 4};
  for (const std::size_t edge : {Edge, 2 * Edge - 4000, 2 * Edge}) {
    for (std::size_t near = edge - 140; near < edge + 6; near += 3) places.push_back(near);
  }
  for (int i = 0; i < 24; ++i) places.push_back(random() % clean.size());
  for (const std::string* lines : {&clean, &messy}) {
    for (const std::size_t place : places) {
      for (const bool inAnswer : {false, true}) {
        const std::string cut = lines->substr(0, place);
        const std::string marked = cut + "\x1A" + lines->substr(place);
        const fake::Outcome expected =
            inAnswer ? runChecker(cut, *lines, 65536, true) : runChecker(*lines, cut, 65536, true);
        for (const std::size_t chunk : {4096u, 65536u}) {
          const fake::Outcome outcome =
              inAnswer ? runChecker(marked, *lines, chunk, true) : runChecker(*lines, marked, chunk, true);
          const std::string label = std::string(lines == &clean ? "clean" : "messy") + ", marker at " +
                                    std::to_string(place) + (inAnswer ? " in the answer" : " in the output") +
                                    ", chunk " + std::to_string(chunk);
          EXPECT_EQ(expected.exitCode, outcome.exitCode) << label;
          EXPECT_EQ(expected.console, outcome.console) << label;
          EXPECT_EQ(expected.file("res"), outcome.file("res")) << label;
        }
      }
    }
  }
}

// The verdicts themselves, so that a scan that broke both paths alike would
// still be caught.
TEST(FastPathTest, BigOutputsGetTheirVerdicts) {
  std::mt19937 random(5);
  struct Case {
    int kind;
    std::string resultPrefix;
    int exitCode = 0;
  };
  // Kind 15, a jury line that is no answer, is left to the chunking tests:
  // they hold whatever verdict the byte loop gives it.
  const Case cases[] = {{0, ".Quivrel Result Number = 0\r\n"}, {1, ".Quivrel Result Number = 0\r\n"},
                        {2, ".Quivrel Result Number = 1\r\n"}, {3, ".Quivrel Result Number = 2\r\n"},
                        {4, ".Quivrel Result Number = 2\r\n"}, {5, ".Quivrel Result Number = 0\r\n"},
                        {11, ".Quivrel Result Number = 2\r\n"}, {12, ".Quivrel Result Number = 0\r\n"},
                        {13, ".Quivrel Result Number = 1\r\n"}, {14, ".Quivrel Result Number = 2\r\n"},
                        {16, ".Quivrel Result Number = 3\r\n", 3},
                        {17, ".Quivrel Result Number = 2\r\n"}};
  for (const Case& c : cases) {
    const Generated g = generate(random, c.kind, 2000 + random() % 40000);
    const fake::Outcome outcome = runChecker(g.answer, g.output, 65536, true);
    EXPECT_EQ(c.exitCode, outcome.exitCode) << g.name;
    EXPECT_EQ(c.resultPrefix, outcome.file("res").substr(0, c.resultPrefix.size())) << g.name;
  }
}

}  // namespace
}  // namespace checker
