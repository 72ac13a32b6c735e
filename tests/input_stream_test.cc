#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "checklib/checklib.h"
#include "checklib/reading/input_stream_internal.h"
#include "checklib/verdict/run_settings_internal.h"
#include "platform/platform_internal.h"
#include "tests/support/fake_platform.h"
#include "tests/support/hex.h"
#include "tests/support/run_to_exit.h"

namespace checklib {
namespace {

using fake::hex;

// The chunk sizes every read is tried with: one byte at a time, an odd size
// that splits lines at varying places, and whole small files at once.
constexpr std::size_t ChunkSizes[] = {1, 7, 4096};

// For small data: every split point of the first chunk, and the sizes above.
std::vector<std::size_t> everySplit(std::string_view data) {
  std::vector<std::size_t> sizes;
  for (std::size_t n = 1; n <= data.size() + 1; ++n) sizes.push_back(n);
  sizes.push_back(7);
  sizes.push_back(4096);
  return sizes;
}

// Streams in this process, over a fake installed for each test. Only reads
// that should not end the process are done here (one that does anyway ends
// the test binary, which fails the test); the rest go through runToExit.
class InputStreamTest : public ::testing::Test {
 protected:
  void SetUp() override { checklib::platform::installPlatform(fake_); }
  void TearDown() override { EXPECT_EQ("", fake_.protocolErrors()); }

  std::unique_ptr<InputStream> openStream(std::string_view name, StreamRole role) {
    auto stream = std::make_unique<InputStream>();
    stream->open(name, role);
    return stream;
  }

  // A fresh stream over `data` read in chunks of `chunk` bytes.
  std::unique_ptr<InputStream> over(std::string_view data, std::size_t chunk,
                                    StreamRole role = StreamRole::Answer) {
    fake_.addFile("data.txt", std::string(data));
    fake_.setChunkSize(chunk);
    return openStream("data.txt", role);
  }

  fake::FakePlatform fake_;
};

// Reads are bounded so that a stream that stops advancing fails the test
// instead of hanging it; no data here is longer than this.
constexpr int MaxReads = 1000;

// Every byte up to the end of data, through nextChar.
std::string drain(InputStream& stream) {
  std::string bytes;
  for (int n = 0; n < MaxReads && !stream.atEnd(); ++n) bytes += static_cast<char>(stream.nextChar());
  return bytes;
}

// Every line up to the end of data, through readLine.
std::vector<std::string> allLines(InputStream& stream) {
  std::vector<std::string> lines;
  for (int n = 0; n < MaxReads && !stream.atEnd(); ++n) lines.emplace_back(stream.readLine().view());
  return lines;
}

// Every line up to the end of data, none kept: for runs that end inside a
// read, whose jump back skips destructors, so nothing may be on the heap.
void skipAllLines(InputStream& stream) {
  for (int n = 0; n < MaxReads && !stream.atEnd(); ++n) stream.readLine();
}

TEST_F(InputStreamTest, EmptyFileIsAtEndRightAfterOpen) {
  for (std::size_t chunk : ChunkSizes) {
    SCOPED_TRACE(chunk);
    auto stream = over("", chunk);
    EXPECT_TRUE(stream->atEnd());
    EXPECT_EQ(EndMarker, stream->currentChar());
    EXPECT_TRUE(stream->seekEnd());
    EXPECT_EQ("", stream->readLine().view());
    EXPECT_EQ(EndMarker, stream->nextChar());
    EXPECT_TRUE(stream->atEnd());
  }
}

TEST_F(InputStreamTest, DataEndsBeforeTheFirstEndMarkerByte) {
  struct Case {
    const char* name;
    std::string_view data;
    std::string_view delivered;
  };
  const Case cases[] = {
      {"marker in the middle", std::string_view("AB\x1A" "CD", 5), "AB"},
      {"marker first", std::string_view("\x1A" "ABC", 4), ""},
      {"marker last", std::string_view("ABC\x1A", 4), "ABC"},
      {"two markers", std::string_view("A\x1A" "B\x1A" "C", 5), "A"},
      {"no marker", "ABC", "ABC"},
  };
  for (const Case& c : cases) {
    for (std::size_t chunk : everySplit(c.data)) {
      SCOPED_TRACE(std::string(c.name) + ", chunk " + std::to_string(chunk));
      auto stream = over(c.data, chunk);
      EXPECT_EQ(c.delivered, drain(*stream));
      EXPECT_EQ(EndMarker, stream->nextChar());
      EXPECT_EQ(EndMarker, stream->currentChar());
    }
  }
}

// Where the judge reads files to their physical end, 0x1A is a byte like
// any other: delivered, part of words and lines, and never the end of data,
// which atEnd() alone tells.
TEST_F(InputStreamTest, MarkerIsDataWhereFilesEndOnlyAtTheirPhysicalEnd) {
  runSettings.dataEnd = reading::DataEnd::AtPhysicalEnd;
  const std::string_view data("\x1A" "A\x1A \x1A\r\n\x1A", 8);
  for (std::size_t chunk : everySplit(data)) {
    SCOPED_TRACE(chunk);
    {
      auto stream = over(data, chunk);
      EXPECT_FALSE(stream->atEnd());
      EXPECT_EQ(EndMarker, stream->currentChar());
      ASSERT_FALSE(stream->window().empty());
      EXPECT_EQ(EndMarker, stream->window()[0]);
      EXPECT_EQ(hex(data), hex(drain(*stream)));
      EXPECT_TRUE(stream->atEnd());
      EXPECT_TRUE(stream->window().empty());
    }
    {
      // A line ends at a line end or at the end of data, not at 0x1A.
      auto stream = over(data, chunk);
      EXPECT_EQ(hex(std::string_view("\x1A" "A\x1A \x1A", 5)), hex(stream->readLine().view()));
      EXPECT_EQ(2u, stream->line());
      EXPECT_FALSE(stream->seekEnd());
      EXPECT_EQ(hex(std::string_view("\x1A", 1)), hex(stream->readLine().view()));
      EXPECT_TRUE(stream->atEnd());
    }
    {
      // 0x1A is no blank: it is part of a word.
      auto stream = over(data, chunk);
      EXPECT_EQ(hex(std::string_view("\x1A" "A\x1A", 3)), hex(stream->readWord()));
      EXPECT_EQ(hex(std::string_view("\x1A", 1)), hex(stream->readWord()));
      EXPECT_FALSE(stream->seekEnd());
      EXPECT_EQ(hex(std::string_view("\x1A", 1)), hex(stream->readWord()));
      EXPECT_TRUE(stream->seekEnd());
      StreamInternals::releaseLongWord(*stream);  // the words that crossed a chunk's end
    }
    {
      // In a set, EndMarker stands for the end of data only.
      auto stream = over(data, chunk);
      stream->skipChars(CharSet{EndMarker, 'A'});
      EXPECT_EQ(EndMarker, stream->currentChar());
      EXPECT_FALSE(stream->atEnd());
      EXPECT_EQ(hex(std::string_view("\x1A" "A\x1A", 3)), hex(stream->readUntil(CharSet{}, CharSet{' ', EndMarker}).view()));
    }
  }
  runSettings.dataEnd = reading::DataEnd::AtMarker;
}

TEST_F(InputStreamTest, StandardInputIsReadAsAFile) {
  fake_.setStandardInput("YES\r\n");
  InputStream stream;
  StreamInternals::openStandardInput(stream, StreamRole::Output, "standard input",
                                     reading::DataEnd::AtMarker);
  EXPECT_TRUE(stream.opened());
  EXPECT_EQ("YES", stream.readLine().view());
  EXPECT_TRUE(stream.seekEnd());
  StreamInternals::closeFile(stream);
}

TEST_F(InputStreamTest, BytesAreDeliveredUntranslated) {
  const std::string_view data("A\r\nB\0\xFF\x80\t\r", 9);
  for (std::size_t chunk : ChunkSizes) {
    SCOPED_TRACE(chunk);
    auto stream = over(data, chunk);
    EXPECT_EQ('A', stream->currentChar());
    EXPECT_EQ('A', stream->currentChar());  // looking does not consume
    EXPECT_EQ(hex(data), hex(drain(*stream)));
  }
}

TEST_F(InputStreamTest, NothingAfterTheMarkerIsEverRead) {
  // A read past the marker would meet the injected error and end in a Fail.
  for (std::size_t chunk : ChunkSizes) {
    SCOPED_TRACE(chunk);
    fake::FakePlatform fake;
    fake.addFile("ans", std::string("AB\x1A" "CD"));
    fake.failReadAt("ans", 3);
    fake.setChunkSize(chunk);
    const fake::Outcome outcome = fake::runToExit(fake, [] {
      answerFile.open("ans", StreamRole::Answer);
      Text255 read;
      while (!answerFile.atEnd() && !read.full()) read.push(answerFile.nextChar());
      finish(ResultCode::WrongAnswer, read);
    });
    EXPECT_EQ(1, outcome.exitCode);
    EXPECT_EQ("<12>wrong answer <7><7>AB <7>\n<7>", outcome.console);
  }
}

TEST_F(InputStreamTest, ReadLineSplitsAtEveryKindOfLineEnd) {
  struct Case {
    const char* name;
    std::string_view data;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"LF", "A\nB\n", {"A", "B"}},
      {"CR LF", "A\r\nB\r\n", {"A", "B"}},
      {"lone CR", "A\rB\r", {"A", "B"}},
      {"LF CR is two line ends", "A\n\rB", {"A", "", "B"}},
      {"CR CR LF is two line ends", "A\r\r\nB", {"A", "", "B"}},
      {"last line without line end", "A\r\nBC", {"A", "BC"}},
      {"empty lines", "\r\n\n\r", {"", "", ""}},
      {"mixed", "YES\nNO\r\nYES\rNO", {"YES", "NO", "YES", "NO"}},
      {"spaces kept", " a b \r\n", {" a b "}},
  };
  for (const Case& c : cases) {
    for (std::size_t chunk : everySplit(c.data)) {
      SCOPED_TRACE(std::string(c.name) + ", chunk " + std::to_string(chunk));
      auto stream = over(c.data, chunk);
      EXPECT_EQ(c.lines, allLines(*stream));
      EXPECT_EQ("", stream->readLine().view());
    }
  }
}

TEST_F(InputStreamTest, CrAtTheEndOfOneChunkAndLfAtTheStartOfTheNext) {
  auto stream = over("ABCDEF\r\nGH", 7);
  EXPECT_EQ("ABCDEF", stream->readLine().view());
  EXPECT_EQ('G', stream->currentChar());
  EXPECT_EQ("GH", stream->readLine().view());
  EXPECT_TRUE(stream->atEnd());
}

TEST_F(InputStreamTest, ReadLineStopsBeforeAndSkipLineConsumesOneLineEnd) {
  auto stream = over("AB\r\n\r\nC", 4096);
  stream->skipLine();
  EXPECT_EQ('\r', stream->currentChar());
  stream->skipLine();
  EXPECT_EQ('C', stream->currentChar());
  stream->skipLine();
  EXPECT_TRUE(stream->atEnd());
  stream->skipLine();
  EXPECT_TRUE(stream->atEnd());
}

TEST_F(InputStreamTest, LineOf255BytesIsReadWhole) {
  const std::string line(255, 'x');
  for (std::size_t chunk : ChunkSizes) {
    SCOPED_TRACE(chunk);
    auto stream = over(line + "\r\nNO", chunk, StreamRole::Output);
    EXPECT_EQ(line, stream->readLine().view());
    EXPECT_EQ("NO", stream->readLine().view());
    auto unended = over(line, chunk, StreamRole::Output);
    EXPECT_EQ(line, unended->readLine().view());
    EXPECT_TRUE(unended->atEnd());
  }
}

TEST_F(InputStreamTest, SeekEndSkipsBlanksButReadLineKeepsTabs) {
  for (std::size_t chunk : ChunkSizes) {
    SCOPED_TRACE(chunk);
    auto stream = over(" \t\r\n\t\n\tA\tB \r\n \t\r\n", chunk);
    EXPECT_FALSE(stream->seekEnd());
    EXPECT_EQ('A', stream->currentChar());

    auto leading = over("\tA\tB \r\n \t\r\n", chunk);
    EXPECT_EQ("\tA\tB ", leading->readLine().view());
    EXPECT_TRUE(leading->seekEnd());
    EXPECT_TRUE(leading->atEnd());
  }
}

TEST_F(InputStreamTest, SkipCharsStopsAtTheFirstByteOutsideTheSet) {
  auto stream = over("  \t\nX ", 4096);
  stream->skipChars(CharSet{' ', '\t'});
  EXPECT_EQ('\n', stream->currentChar());
  stream->skipChars(Blanks);
  EXPECT_EQ('X', stream->currentChar());
  stream->skipChars(CharSet{'X', ' '});
  EXPECT_TRUE(stream->atEnd());
}

TEST_F(InputStreamTest, ReadUntilSkipsThenStopsBeforeTheStopByte) {
  for (std::size_t chunk : ChunkSizes) {
    SCOPED_TRACE(chunk);
    auto stream = over("  ab cd;ef", chunk);
    EXPECT_EQ("ab", stream->readUntil(CharSet{' '}, CharSet{' ', ';'}).view());
    EXPECT_EQ(' ', stream->currentChar());
    EXPECT_EQ("cd", stream->readUntil(CharSet{' '}, CharSet{';'}).view());
    EXPECT_EQ(';', stream->currentChar());
    EXPECT_EQ("", stream->readUntil(CharSet{}, CharSet{';'}).view());
    stream->nextChar();
    // Data that runs out after the first byte ends the text; only a stream
    // already at its end is an unexpected end.
    EXPECT_EQ("ef", stream->readUntil(CharSet{}, CharSet{';'}).view());
    EXPECT_TRUE(stream->atEnd());
  }
}

// The window is the look-ahead and the bytes buffered after it; skipping a
// part of it must leave the stream exactly where as many nextChar calls would.
TEST_F(InputStreamTest, SkipBytesOverTheWindowMatchesNextChar) {
  const std::string data = "YES\r\nNO\nmaybe\x1A" "after";
  for (std::size_t chunk : everySplit(data)) {
    for (std::size_t skip = 1; skip <= 13; ++skip) {
      auto stream = over(data, chunk);
      std::string seen;
      while (seen.size() < skip && !stream->atEnd()) {
        const auto window = stream->window();
        ASSERT_FALSE(window.empty());
        EXPECT_EQ(stream->currentChar(), window[0]);
        const std::size_t n = std::min(window.size(), skip - seen.size());
        seen.append(reinterpret_cast<const char*>(window.data()), n);
        stream->skipBytes(n);
      }
      EXPECT_EQ(data.substr(0, skip), seen) << "chunk " << chunk << ", skip " << skip;
      EXPECT_EQ(data.substr(skip, 13 - skip), drain(*stream)) << "chunk " << chunk << ", skip " << skip;
      EXPECT_TRUE(stream->window().empty());
    }
  }
}

TEST_F(InputStreamTest, MissingJuryAnswerOrTestInputReadsAsEmpty) {
  fake_.addFile("broken", "YES\r\n");
  fake_.failOpen("broken", checklib::platform::OpenStatus::Absent);
  struct Case {
    const char* name;
    std::string_view file;
    StreamRole role;
  };
  const Case cases[] = {
      {"missing answer", "missing", StreamRole::Answer},
      {"missing input", "missing", StreamRole::Input},
      {"answer failing to open as absent", "broken", StreamRole::Answer},
      {"input failing to open as absent", "broken", StreamRole::Input},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto stream = openStream(c.file, c.role);
    EXPECT_TRUE(stream->atEnd());
    EXPECT_TRUE(stream->seekEnd());
    EXPECT_EQ("", stream->readLine().view());
    EXPECT_EQ(EndMarker, stream->nextChar());
  }
}

// What is reported for a stream of each role: the contestant's faults carry
// the verdict asked for, the jury's are a Fail naming the file.
std::string presentationError(std::string_view comment) {
  return "<12>wrong output format <7><7>" + std::string(comment) + " <7>\n<7>";
}
std::string failure(std::string_view comment) {
  return "<tone><12>FAIL <7><7>" + std::string(comment) + " <7>\n";
}

InputStream& streamFor(StreamRole role) {
  switch (role) {
    case StreamRole::Input: return inputFile;
    case StreamRole::Output: return outputFile;
    case StreamRole::Answer: break;
  }
  return answerFile;
}

struct Report {
  int exitCode;
  std::string console;
};

// Opens `name` as the stream of `role` in a child, runs `read` on it, and
// ends with a wrong answer if the reads returned.
template <typename Read>
fake::Outcome readToExit(fake::FakePlatform& fake, std::string_view name, StreamRole role, Read read) {
  const fake::Outcome outcome = fake::runToExit(fake, [&] {
    InputStream& stream = streamFor(role);
    stream.open(name, role);
    read(stream);
    finish(ResultCode::WrongAnswer, "reads returned");
  });
  EXPECT_EQ("", outcome.protocolErrors);
  return outcome;
}

TEST(InputStreamFailureTest, LineOver255BytesIsLineTooLong) {
  struct Case {
    const char* name;
    StreamRole role;
    std::string data;
    Report expected;
  };
  const std::string tooLong(256, 'x');
  const Case cases[] = {
      {"output, line end after", StreamRole::Output, tooLong + "\r\n",
       {2, presentationError("Line too long")}},
      {"output, no line end", StreamRole::Output, tooLong, {2, presentationError("Line too long")}},
      {"output, after a good line", StreamRole::Output, "YES\r\n" + tooLong + "\r\nNO\r\n",
       {2, presentationError("Line too long")}},
      {"answer", StreamRole::Answer, tooLong + "\r\n", {3, failure("Line too long (data)")}},
      {"input", StreamRole::Input, tooLong, {3, failure("Line too long (data)")}},
  };
  for (const Case& c : cases) {
    for (std::size_t chunk : ChunkSizes) {
      SCOPED_TRACE(std::string(c.name) + ", chunk " + std::to_string(chunk));
      fake::FakePlatform fake;
      fake.addFile("data", c.data);
      fake.setChunkSize(chunk);
      const fake::Outcome outcome =
          readToExit(fake, "data", c.role, [](InputStream& s) { skipAllLines(s); });
      EXPECT_EQ(c.expected.exitCode, outcome.exitCode);
      EXPECT_EQ(c.expected.console, outcome.console);
    }
  }
}

TEST(InputStreamFailureTest, ReadUntilAtTheEndWithoutEndMarkerInTheStopSet) {
  struct Case {
    const char* name;
    StreamRole role;
    std::string data;
    CharSet skip;
    Report expected;
  };
  const Case cases[] = {
      {"output, empty", StreamRole::Output, "", CharSet{}, {2, presentationError("Unexpected end-of-file")}},
      {"output, only skipped bytes", StreamRole::Output, "   ", CharSet{' '},
       {2, presentationError("Unexpected end-of-file")}},
      {"output, after a marker", StreamRole::Output, std::string("\x1A" "AB"), CharSet{},
       {2, presentationError("Unexpected end-of-file")}},
      {"answer", StreamRole::Answer, "", CharSet{}, {3, failure("Unexpected end-of-file (data)")}},
      {"input", StreamRole::Input, "  ", CharSet{' '}, {3, failure("Unexpected end-of-file (data)")}},
  };
  for (const Case& c : cases) {
    for (std::size_t chunk : ChunkSizes) {
      SCOPED_TRACE(std::string(c.name) + ", chunk " + std::to_string(chunk));
      fake::FakePlatform fake;
      fake.addFile("data", c.data);
      fake.setChunkSize(chunk);
      const CharSet skip = c.skip;
      const fake::Outcome outcome = readToExit(
          fake, "data", c.role, [skip](InputStream& s) { s.readUntil(skip, CharSet{'\n'}); });
      EXPECT_EQ(c.expected.exitCode, outcome.exitCode);
      EXPECT_EQ(c.expected.console, outcome.console);
    }
  }
}

TEST(InputStreamFailureTest, MissingContestantOutputIsFileNotFound) {
  fake::FakePlatform fake;
  fake.addFile("locked", "YES\r\n");
  fake.failOpen("locked");
  for (std::string_view name : {"missing.out", "locked"}) {
    SCOPED_TRACE(name);
    const fake::Outcome outcome = readToExit(fake, name, StreamRole::Output, [](InputStream&) {});
    EXPECT_EQ(2, outcome.exitCode);
    EXPECT_EQ(presentationError("File not found " + std::string(name)), outcome.console);
  }
}

TEST(InputStreamFailureTest, AClosedOrUnusableStandardInputIsFileNotFound) {
  for (const platform::OpenStatus cause : {platform::OpenStatus::Absent, platform::OpenStatus::Unusable}) {
    fake::FakePlatform fake;
    if (cause != platform::OpenStatus::Absent) {
      fake.setStandardInput("YES\n");
      fake.failOpen(std::string(fake::FakePlatform::StandardInputName), cause);
    }
    const fake::Outcome outcome = fake::runToExit(fake, [] {
      StreamInternals::openStandardInput(outputFile, StreamRole::Output, "standard input",
                                         reading::DataEnd::AtMarker);
      finish(ResultCode::Ok, "Ok");
    });
    EXPECT_EQ(2, outcome.exitCode);
    EXPECT_EQ(presentationError("File not found standard input"), outcome.console);
  }
}

TEST(InputStreamFailureTest, ReadErrorIsAFailForEveryRole) {
  struct Case {
    const char* name;
    StreamRole role;
    std::size_t failAt;
    std::string comment;
  };
  // Offset 0 fails the end-of-data test made by open itself.
  const Case cases[] = {
      {"output at open", StreamRole::Output, 0, "Read errordata"},
      {"output later", StreamRole::Output, 9, "Read errordata"},
      {"answer at open", StreamRole::Answer, 0, "Read errordata (data)"},
      {"answer later", StreamRole::Answer, 9, "Read errordata (data)"},
      {"input at open", StreamRole::Input, 0, "Read errordata (data)"},
      {"input later", StreamRole::Input, 9, "Read errordata (data)"},
  };
  for (const Case& c : cases) {
    for (std::size_t chunk : ChunkSizes) {
      SCOPED_TRACE(std::string(c.name) + ", chunk " + std::to_string(chunk));
      fake::FakePlatform fake;
      fake.addFile("data", "YES\r\nNO\r\nYES\r\nNO\r\n");
      fake.failReadAt("data", c.failAt);
      fake.setChunkSize(chunk);
      const fake::Outcome outcome =
          readToExit(fake, "data", c.role, [](InputStream& s) { skipAllLines(s); });
      EXPECT_EQ(3, outcome.exitCode);
      EXPECT_EQ(failure(c.comment), outcome.console);
    }
  }
}

TEST(InputStreamFailureTest, ReadErrorIsNotReportedBeforeTheBytesAheadOfIt) {
  // The bytes before the failing offset are all delivered first.
  fake::FakePlatform fake;
  fake.addFile("data", "YES\r\nNO\r\n");
  fake.failReadAt("data", 5);
  const fake::Outcome outcome = readToExit(fake, "data", StreamRole::Output, [](InputStream& s) {
    if (s.readLine().view() != "YES") finish(ResultCode::WrongAnswer, "first line lost");
    s.nextChar();
  });
  EXPECT_EQ(3, outcome.exitCode);
  EXPECT_EQ(failure("Read errordata"), outcome.console);
}

TEST(InputStreamFailureTest, LongNamesAreCutAt255InMessages) {
  const std::string longName(300, 'n');
  const std::string name200(200, 'm');
  struct Case {
    const char* name;
    std::string file;
    StreamRole role;
    bool exists;
    Report expected;
  };
  // A comment of 255 bytes has no room left for the space the console adds.
  const Case cases[] = {
      {"file not found", longName, StreamRole::Output, false,
       {2, "<12>wrong output format <7><7>File not found " + std::string(240, 'n') + "<7>\n<7>"}},
      {"read error, output", longName, StreamRole::Output, true,
       {3, "<tone><12>FAIL <7><7>Read error" + std::string(245, 'n') + "<7>\n"}},
      {"read error, answer, name dropped", longName, StreamRole::Answer, true,
       {3, "<tone><12>FAIL <7><7>Read error" + std::string(245, 'n') + "<7>\n"}},
      {"read error, answer, name cut", name200, StreamRole::Answer, true,
       {3, "<tone><12>FAIL <7><7>Read error" + name200 + " (" + std::string(43, 'm') + "<7>\n"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fake::FakePlatform fake;
    if (c.exists) {
      fake.addFile(c.file, "YES\r\n");
      fake.failReadAt(c.file, 0);
    }
    const fake::Outcome outcome = readToExit(fake, c.file, c.role, [](InputStream&) {});
    EXPECT_EQ(c.expected.exitCode, outcome.exitCode);
    EXPECT_EQ(c.expected.console, outcome.console);
  }
}

TEST(InputStreamFailureTest, StreamFailTakesStringsCutAt255Bytes) {
  fake::FakePlatform fake;
  fake.addFile("data", "YES\r\n");
  const std::string longMessage(300, 'm');
  const fake::Outcome output = readToExit(fake, "data", StreamRole::Output, [&](InputStream& s) {
    s.streamFail(ResultCode::WrongAnswer, longMessage);
  });
  EXPECT_EQ("<12>wrong answer <7><7>" + std::string(255, 'm') + "<7>\n<7>", output.console);
  EXPECT_EQ(1, output.exitCode);
  const fake::Outcome answer = readToExit(fake, "data", StreamRole::Answer, [](InputStream& s) {
    s.streamFail(ResultCode::WrongAnswer, std::string_view("bad jury line"));
  });
  EXPECT_EQ(failure("bad jury line (data)"), answer.console);
  EXPECT_EQ(3, answer.exitCode);
}

}  // namespace
}  // namespace checklib
