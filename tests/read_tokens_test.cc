#include <gtest/gtest.h>
#if !defined(_WIN32)
#include <sys/resource.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "checklib/checklib.h"
#include "checklib/reading/input_stream_internal.h"
#include "checklib/verdict/run_settings_internal.h"
#include "platform/platform_internal.h"
#if !defined(_WIN32)
#include "tests/support/data_size.h"
#endif
#include "tests/support/fake_platform.h"
#include "tests/support/hex.h"
#include "tests/support/run_to_exit.h"
#include "tests/support/scan_models.h"

namespace checklib {
namespace {

constexpr std::size_t ChunkSizes[] = {1, 2, 3, 7, 4096};

struct Release {
  void operator()(InputStream* stream) const {
    StreamInternals::reset(*stream);
    delete stream;
  }
};
using Stream = std::unique_ptr<InputStream, Release>;

// Streams in this process for reads that must succeed; failures end the
// process, so they run in a child through runToExit.
class ReadTokensTest : public ::testing::Test {
 protected:
  void SetUp() override { checklib::platform::installPlatform(fake_); }
  void TearDown() override { EXPECT_EQ("", fake_.protocolErrors()); }

  Stream over(std::string data, std::size_t chunk, StreamRole role = StreamRole::Output) {
    fake_.addFile("data.txt", std::move(data));
    fake_.setChunkSize(chunk);
    Stream stream(new InputStream);
    stream->open("data.txt", role);
    return stream;
  }

  fake::FakePlatform fake_;
};

InputStream& streamFor(StreamRole role) {
  switch (role) {
    case StreamRole::Input:
      return inputFile;
    case StreamRole::Output:
      return outputFile;
    case StreamRole::Answer:
      break;
  }
  return answerFile;
}

struct Report {
  int exitCode;
  std::string console;
};

// Opens `data` as the stream of `role` in a child, runs `read` on it, and
// ends with an Ok "reads returned" if the reads returned.
template <typename Read>
Report readToExit(const std::string& data, StreamRole role, std::size_t chunk, Read read) {
  fake::FakePlatform fake;
  fake.addFile("data", data);
  fake.setChunkSize(chunk);
  const fake::Outcome outcome = fake::runToExit(fake, [&] {
    InputStream& stream = streamFor(role);
    stream.open("data", role);
    read(stream);
    finish(ResultCode::Ok, "reads returned");
  });
  EXPECT_EQ("", outcome.protocolErrors);
  return {outcome.exitCode, outcome.console};
}

std::string presentationError(std::string_view comment) {
  return "<12>wrong output format <7><7>" + std::string(comment) + " <7>\n<7>";
}
std::string wrongAnswer(std::string_view comment) {
  return "<12>wrong answer <7><7>" + std::string(comment) + " <7>\n<7>";
}
std::string failure(std::string_view comment) {
  return "<tone><12>FAIL <7><7>" + std::string(comment) + " <7>\n";
}
std::string accepted() { return "<10>ok <7><7>reads returned <7>\n<7>"; }

// --- Integers ----------------------------------------------------------------

TEST_F(ReadTokensTest, ReadIntTakesTheWholeInt64Range) {
  struct Case {
    std::string_view word;
    std::int64_t value;
  };
  constexpr std::int64_t Min = std::numeric_limits<std::int64_t>::min();
  constexpr std::int64_t Max = std::numeric_limits<std::int64_t>::max();
  const Case cases[] = {
      {"0", 0},
      {"7", 7},
      {"-7", -7},
      {"10", 10},
      {"-1000000000000000000", -1000000000000000000},
      {"1234567890123456789", 1234567890123456789},
      // Every count of digits that the quick path splits differently.
      {"12345678", 12345678},
      {"-123456789", -123456789},
      {"1234567890123456", 1234567890123456},
      {"12345678901234567", 12345678901234567},
      {"-999999999999999999", -999999999999999999},
      {"9223372036854775807", Max},
      {"-9223372036854775808", Min},
      {"9223372036854775806", Max - 1},
      {"-9223372036854775807", Min + 1},
  };
  // Numbers near the end of the buffered bytes take the general path, those
  // well inside them a quicker one: both, with each blank after them.
  const std::string_view padding[] = {"", "\t\r \n                              "};
  for (const Case& c : cases) {
    for (std::string_view pad : padding) {
      for (std::size_t chunk : ChunkSizes) {
        SCOPED_TRACE(std::string(c.word) + ", chunk " + std::to_string(chunk) +
                     (pad.empty() ? "" : ", padded"));
        const std::string word(c.word);
        auto stream = over(" \t\r\n" + word + "\r" + word + "\t" + word + std::string(pad), chunk);
        EXPECT_EQ(c.value, stream->readInt(Min, Max));
        EXPECT_EQ(c.value, stream->readInt(c.value, c.value));  // the range is inclusive
        EXPECT_EQ(c.value, stream->readInt(Min, Max));
        EXPECT_EQ(3U, stream->line());
        EXPECT_TRUE(stream->seekEnd());
      }
    }
  }
}

// The quick path reads whole words past the data when the buffer has room:
// bytes left there by a longer chunk must never join the number.
TEST_F(ReadTokensTest, ReadIntNeverTakesBytesLeftBeyondTheData) {
  const std::string first = "912345678901234567 -823456789 ";
  // The second chunk is the last number alone, at the start of the buffer,
  // with the first chunk's digits still after it.
  for (std::string_view last : {"7", "-7", "0", "7\n"}) {
    SCOPED_TRACE(std::string(last));
    std::string data = first;
    data.resize(4096, ' ');
    data += last;
    auto stream = over(data, 4096);
    EXPECT_EQ(std::int64_t{912345678901234567}, stream->readInt(std::numeric_limits<std::int64_t>::min(),
                                                                std::numeric_limits<std::int64_t>::max()));
    EXPECT_EQ(-823456789, stream->readInt(-1000000000, 0));
    EXPECT_FALSE(stream->seekEnd());  // now at the second chunk
    EXPECT_EQ(std::stoll(std::string(last)), stream->readInt(std::numeric_limits<std::int64_t>::min(),
                                                             std::numeric_limits<std::int64_t>::max()));
    EXPECT_TRUE(stream->seekEnd());
  }
}

// The quick path reads past a number into the buffer's padding, without a
// test of where the buffer ends: numbers whose last byte is each of the
// last 32 of a full buffer (and the first of the next one), followed by a
// blank on either side of the edge, each of the integer forms the scan
// takes differently. All read as written; and the buffer being last in the
// stream, a read past the padding would leave the object, which the
// sanitizer build reports.
TEST_F(ReadTokensTest, ReadIntNearTheEndOfAFullBuffer) {
  constexpr std::size_t Buffer = reading::ByteSource::BufferSize;
  constexpr std::int64_t Min = std::numeric_limits<std::int64_t>::min();
  constexpr std::int64_t Max = std::numeric_limits<std::int64_t>::max();
  const std::string_view words[] = {"7",        "-7",           "1234567",           "12345678",
                                    "-1234567", "1234567890123456", "123456789012345678", "-9223372036854775808",
                                    "9223372036854775807"};
  for (const std::string_view word : words) {
    for (std::size_t last = Buffer - 32; last <= Buffer; ++last) {
      for (const std::string_view blank : {" ", "\n", "\r\n"}) {
        SCOPED_TRACE(std::string(word) + " ending at " + std::to_string(last) + ", then " + fake::hex(blank));
        // Filler, then a blank and the word, its last byte at `last`; then
        // one more number in the next chunk.
        const std::size_t start = last + 1 - word.size();
        std::string data(start - 1, 'x');
        data += ' ';
        data += word;
        data += blank;
        data += "5\n";
        auto stream = over(data, Buffer);
        stream->skipBytes(start - 1);  // the look-ahead is the blank before the word
        EXPECT_EQ(std::stoll(std::string(word)), stream->readInt(Min, Max));
        EXPECT_EQ(1U, stream->line());
        EXPECT_EQ(5, stream->readInt(0, 9));
        EXPECT_EQ(blank == " " ? 1U : 2U, stream->line());
        EXPECT_TRUE(stream->seekEnd());
      }
    }
  }
}

// Three buffers of numbers read one after another, in chunks that fill the
// buffer or leave it short, with the numbers at every alignment to the
// buffer's edges.
TEST_F(ReadTokensTest, ReadIntAcrossEveryBufferEdge) {
  constexpr std::size_t Buffer = reading::ByteSource::BufferSize;
  for (const std::string_view number : {"1234567 ", "-123456\n", "123456789012345678\r\n"}) {
    for (std::size_t shift = 0; shift < number.size(); ++shift) {
      std::string data(shift, ' ');
      std::size_t count = 0;
      for (; data.size() < 3 * Buffer; ++count) data += number;
      const std::int64_t expected = std::stoll(std::string(number));
      for (std::size_t chunk : {Buffer, Buffer - 1, std::size_t{4096}}) {
        SCOPED_TRACE(fake::hex(number) + " after " + std::to_string(shift) + " blanks, chunk " + std::to_string(chunk));
        auto stream = over(data, chunk);
        for (std::size_t i = 0; i < count; ++i) {
          ASSERT_EQ(expected, stream->readInt(expected, expected)) << "number " << i;
        }
        EXPECT_TRUE(stream->seekEnd());
      }
    }
  }
}

// The quick scans against the rule itself, on random words after random
// bytes: whatever one takes must be exactly what the rule reads there, and
// every well-formed word in range followed by a blank must be taken (else
// the quick path is lost).
TEST(QuickIntegerTest, TakesExactlyWhatTheRuleReads) {
  using Scan = detail::QuickInteger (*)(const std::uint8_t*, std::int64_t, std::int64_t);
  std::vector<std::pair<std::string_view, Scan>> scans = {
      {"words", detail::quickIntegerInWords}, {"chosen", detail::quickInteger}, {"model", models::quickInteger}};
  constexpr std::int64_t Min = std::numeric_limits<std::int64_t>::min();
  constexpr std::int64_t Max = std::numeric_limits<std::int64_t>::max();
  // What readInt reads from the start of `bytes`, if the word is followed by
  // a blank among them.
  const auto rule = [](std::string_view bytes, std::int64_t min, std::int64_t max, std::int64_t& value,
                       std::size_t& length) {
    length = bytes.find_first_of(" \t\r\n");
    if (length == std::string_view::npos || length == 0) return false;
    const std::string_view word = bytes.substr(0, length);
    const bool negative = word[0] == '-';
    const std::string_view digits = word.substr(negative ? 1 : 0);
    if (digits.empty() || digits.size() > 19 ||
        digits.find_first_not_of("0123456789") != std::string_view::npos)
      return false;
    if (digits[0] == '0' && (digits.size() > 1 || negative)) return false;
    errno = 0;
    const long long parsed = std::strtoll(std::string(word).c_str(), nullptr, 10);
    if (errno == ERANGE) return false;
    value = parsed;
    return value >= min && value <= max;
  };
  std::mt19937_64 random(20261224);
  const auto next = [&random] { return random(); };
  static constexpr char Alphabet[] = "0123456789012345678901234567890123456789-+ \t\r\nx\x1a\xfa\xff";
  const std::string_view alphabet(Alphabet, sizeof Alphabet);  // the NUL too
  std::size_t taken = 0;
  for (int round = 0; round < 200000; ++round) {
    // What lies before the word is read, never used.
    std::string behind(detail::QuickIntegerBehind, '\0');
    for (char& c : behind) c = alphabet[next() % alphabet.size()];
    // The room of the scan that reads the most.
    std::string bytes(std::max(detail::QuickIntegerRoom, detail::WordsRoom), '\0');
    const int shape = static_cast<int>(next() % 3);
    std::size_t at = 0;
    if (shape != 0) {  // a number as a checker writes it, or one just past a limit
      const auto value = static_cast<std::int64_t>(next() >> (next() % 64));
      std::string word = std::to_string(next() % 2 == 0 ? value : -value);
      if (shape == 2 && next() % 4 == 0)
        word = next() % 2 == 0 ? "9223372036854775808" : "-9223372036854775809";
      if (next() % 2 == 0) word += " \t\r\n"[next() % 4];
      word.copy(bytes.data(), word.size());
      at = word.size();
    }
    for (; at < bytes.size(); ++at) bytes[at] = alphabet[next() % alphabet.size()];
    const std::int64_t min = next() % 8 == 0 ? static_cast<std::int64_t>(next() % 2000) - 1000 : Min;
    const std::int64_t max = next() % 8 == 0 ? static_cast<std::int64_t>(next() % 2000) - 1000 : Max;
    std::int64_t value = 0;
    std::size_t length = 0;
    const bool expected = rule(bytes, min, max, value, length);
    const std::string memory = behind + bytes;
    const auto* const start = reinterpret_cast<const std::uint8_t*>(memory.data()) + behind.size();
    for (const auto& [name, scan] : scans) {
      const detail::QuickInteger quick = scan(start, min, max);
      ASSERT_EQ(expected, quick.taken)
          << name << ": " << fake::hex(bytes) << " in [" << min << ", " << max << "]";
      if (!expected) continue;
      ASSERT_EQ(value, quick.value) << name << ": " << fake::hex(bytes);
      ASSERT_EQ(length, quick.length) << name << ": " << fake::hex(bytes);
    }
    taken += expected ? 1 : 0;
  }
  EXPECT_GT(taken, 50000U);  // most numbers written with a blank after them
}

// The scan against the one it replaced (its model), field by field, on
// words that meet every rule at its edge: each count of digits from 1 to 25,
// with either sign or none, leading zeros, int64's limits and one past
// them, each cut at every offset of the bytes the scan may read, the rest
// of them a blank, a sentinel (0), the end marker or more digits, and
// digits before them, which the scan may read and must not take. The bytes
// readable end where the scan's room does, so that the sanitizer build
// reports a read past it.
TEST(QuickIntegerTest, TakesWhatItsModelTakes) {
  constexpr std::int64_t Min = std::numeric_limits<std::int64_t>::min();
  constexpr std::int64_t Max = std::numeric_limits<std::int64_t>::max();
  std::vector<std::string> words = {"0",
                                    "-0",
                                    "00",
                                    "-00",
                                    "01",
                                    "-01",
                                    "+1",
                                    "-",
                                    "--1",
                                    "9223372036854775807",
                                    "9223372036854775808",
                                    "9223372036854775806",
                                    "-9223372036854775808",
                                    "-9223372036854775809",
                                    "-9223372036854775807",
                                    "9999999999999999999",
                                    "-9999999999999999999",
                                    "10000000000000000000",
                                    "0000000000000000000",
                                    "-0000000000000000",
                                    "1000000000000000000",
                                    "1x",
                                    "12345678x"};
  const std::string digits = "1234567890123456789012345";
  for (std::size_t count = 1; count <= digits.size(); ++count) {
    words.push_back(digits.substr(0, count));
    words.push_back("-" + digits.substr(0, count));
    words.push_back("0" + digits.substr(0, count - 1));
    words.push_back(std::string(count, '9'));
    words.push_back("-" + std::string(count, '9'));
  }
  struct Range {
    std::int64_t min, max;
  };
  const Range ranges[] = {{Min, Max}, {0, Max}, {Min, 0}, {-1000, 1000}, {Max, Max}, {Min, Min}, {1, 0}};
  std::size_t taken = 0;
  for (const std::string& word : words) {
    for (const std::string_view after : {std::string_view(" "), std::string_view("\n"), std::string_view("\0", 1),
                                         std::string_view(" 7"), std::string_view("5"), std::string_view("\x1a")}) {
      for (std::size_t end = 0; end <= detail::QuickIntegerRoom; ++end) {
        // The word cut at `end` bytes (the rest of the room as if the data
        // ended there), then `after`, repeated to the room's end.
        // Each scan gets the bytes it may read, the model those of the scan
        // in words.
        std::string room = word.substr(0, end);
        while (room.size() < std::max(detail::QuickIntegerRoom, detail::WordsRoom)) room += after;
        std::vector<std::uint8_t> readable(detail::QuickIntegerBehind + detail::QuickIntegerRoom, '7');
        const std::uint8_t* const start = readable.data() + detail::QuickIntegerBehind;
        std::copy_n(room.begin(), detail::QuickIntegerRoom, readable.begin() + detail::QuickIntegerBehind);
        const std::vector<std::uint8_t> modelReadable(room.begin(), room.begin() + detail::WordsRoom);
        for (const Range& range : ranges) {
          const detail::QuickInteger model = models::quickInteger(modelReadable.data(), range.min, range.max);
          const detail::QuickInteger found = detail::quickInteger(start, range.min, range.max);
          const std::string where = fake::hex(room.substr(0, detail::QuickIntegerRoom)) + " in [" +
                                    std::to_string(range.min) + ", " + std::to_string(range.max) + "]";
          ASSERT_EQ(model.taken, found.taken) << where;
          ASSERT_EQ(model.length, found.length) << where;
          ASSERT_EQ(model.after, found.after) << where;
          ASSERT_EQ(model.value, found.value) << where;
          taken += found.taken ? 1 : 0;
        }
      }
    }
  }
  EXPECT_GT(taken, 1000U);
}

TEST(ReadTokensFailureTest, ReadIntRefusesEveryOtherFormWithItsReason) {
  // The word as the message quotes it, and the reason after it: a form that
  // is an integer's but for one rule says which; one beyond int64 is a value
  // out of range, a wrong answer.
  struct Case {
    std::string_view word;
    std::string_view after;  // after the quoted word; "range" for a wrong answer
  };
  const Case cases[] = {{"+1", " (plus sign)"},
                        {"+0", " (plus sign)"},
                        {"+01", " (plus sign)"},
                        {"-0", " (negative zero)"},
                        {"-000", " (negative zero)"},
                        {"00", " (leading zero)"},
                        {"01", " (leading zero)"},
                        {"-01", " (leading zero)"},
                        {"007", " (leading zero)"},
                        {"00000000000000000000001", " (leading zero)"},
                        {"-", ""},
                        {"+", ""},
                        {"--1", ""},
                        {"+-1", ""},
                        {"1-", ""},
                        {"1a", ""},
                        {"a1", ""},
                        {"1.0", ""},
                        {"1e3", ""},
                        {"0x10", ""},
                        {"\3771", ""},
                        {"9223372036854775808", "range"},
                        {"-9223372036854775809", "range"},
                        {"18446744073709551616", "range"},
                        {"99999999999999999999", "range"},
                        {"123456789012345678901234567890123456789012345678901234567890", "range"}};
  // Three blanks before the word take it past the quick scan, two not;
  // padded, the scan's verdict stands without a second parse.
  for (const Case& c : cases) {
    for (std::size_t chunk : {std::size_t{1}, std::size_t{4096}}) {
      for (std::string_view padding : {"", "                              "}) {
        for (std::string_view before : {"12\n\n ", "12\n\n"}) {
          SCOPED_TRACE(std::string(c.word) + ", chunk " + std::to_string(chunk) +
                       (padding.empty() ? "" : ", padded") + ", " + std::to_string(before.size() - 2) +
                       " blanks");
          const std::string data = std::string(before) + std::string(c.word) + " 5\n" + std::string(padding);
          const Report report = readToExit(data, StreamRole::Output, chunk, [](InputStream& s) {
            s.readInt(0, 100);
            s.readInt(std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max());
          });
          if (c.after == "range") {
            EXPECT_EQ(1, report.exitCode);
            EXPECT_EQ(wrongAnswer("line 3: integer " + std::string(c.word) +
                                  " is out of range [-9223372036854775808, 9223372036854775807]"),
                      report.console);
            continue;
          }
          EXPECT_EQ(2, report.exitCode);
          // 0xFF, a no-break space in code page 866, is quoted as a code.
          const std::string shown = c.word == "\3771" ? "\\xFF1" : std::string(c.word);
          EXPECT_EQ(presentationError("line 3: expected an integer, found \"" + shown + "\"" + std::string(c.after)),
                    report.console);
        }
      }
    }
  }
}

TEST(ReadTokensFailureTest, AnIntegerBeyondInt64IsOutOfTheRangeAskedAndNamed) {
  struct Case {
    const char* name;
    void (*read)(InputStream&);
    std::string comment;
  };
  const Case cases[] = {
      {"unnamed", [](InputStream& s) { s.readInt(1, 1000); },
       "line 1: integer 99999999999999999999 is out of range [1, 1000]"},
      {"named", [](InputStream& s) { s.readInt(1, 1000, "n"); },
       "line 1: n = 99999999999999999999 is out of range [1, 1000]"},
      {"unnamed readInts", [](InputStream& s) { s.readInts(2, 1, 1000); },
       "line 1: integer 99999999999999999999 is out of range [1, 1000]"},
      {"named readInts", [](InputStream& s) { s.readInts(2, 1, 1000, "a"); },
       "line 1: a[1] = 99999999999999999999 is out of range [1, 1000]"},
  };
  for (const Case& c : cases) {
    for (StreamRole role : {StreamRole::Output, StreamRole::Answer}) {
      SCOPED_TRACE(std::string(c.name) + (role == StreamRole::Output ? ", output" : ", answer"));
      const Report report = readToExit("99999999999999999999 5\n", role, 4096, c.read);
      if (role == StreamRole::Output) {
        EXPECT_EQ(1, report.exitCode);
        EXPECT_EQ(wrongAnswer(c.comment), report.console);
      } else {
        EXPECT_EQ(3, report.exitCode);
        EXPECT_EQ(failure(c.comment + " (data)"), report.console);
      }
    }
  }
}

TEST(ReadTokensFailureTest, ValuesOutsideTheRangeAreWrongAnswers) {
  struct Case {
    std::string word;
    std::int64_t min, max;
    Report expected;
  };
  constexpr std::int64_t Min = std::numeric_limits<std::int64_t>::min();
  constexpr std::int64_t Max = std::numeric_limits<std::int64_t>::max();
  const Case cases[] = {
      {"0", 1, 10, {1, wrongAnswer("line 1: integer 0 is out of range [1, 10]")}},
      {"11", 1, 10, {1, wrongAnswer("line 1: integer 11 is out of range [1, 10]")}},
      {"1", 1, 10, {0, accepted()}},
      {"10", 1, 10, {0, accepted()}},
      {"-9223372036854775808",
       Min + 1,
       Max,
       {1, wrongAnswer("line 1: integer -9223372036854775808 is out of range [-9223372036854775807, "
                       "9223372036854775807]")}},
      {"9223372036854775807",
       Min,
       Max - 1,
       {1, wrongAnswer("line 1: integer 9223372036854775807 is out of range [-9223372036854775808, "
                       "9223372036854775806]")}},
      {"5", 6, 5, {3, failure("readInt: empty range [6, 5]")}},
  };
  for (const Case& c : cases) {
    for (std::string_view padding : {"", "                              "}) {
      SCOPED_TRACE(c.word + (padding.empty() ? "" : ", padded"));
      const Report report = readToExit(c.word + "\n" + std::string(padding), StreamRole::Output, 4096,
                                       [&c](InputStream& s) { s.readInt(c.min, c.max); });
      EXPECT_EQ(c.expected.exitCode, report.exitCode);
      EXPECT_EQ(c.expected.console, report.console);
    }
  }
}

TEST(ReadTokensFailureTest, EmptyRangesAreTheCheckersFault) {
  struct Case {
    void (*read)(InputStream&);
    std::string comment;
  };
  const Case cases[] = {
      {[](InputStream& s) { s.readInt(1, 0); }, "readInt: empty range [1, 0]"},
      {[](InputStream& s) { s.readReal(0.5, -0.5); }, "readReal: empty range [0.5, -0.5]"},
      {[](InputStream& s) { s.readReal(std::nan(""), 1); }, "readReal: empty range [nan, 1]"},
  };
  for (const Case& c : cases) {
    const Report report = readToExit("0\n", StreamRole::Output, 4096, c.read);
    EXPECT_EQ(3, report.exitCode);
    EXPECT_EQ(failure(c.comment), report.console);
  }
}

// --- Every kind of failure, for every role --------------------------------------

TEST(ReadTokensFailureTest, FailuresGoByRole) {
  struct Case {
    const char* name;
    std::string data;
    void (*read)(InputStream&);
    std::string comment;
    int outputExitCode;
  };
  const Case cases[] = {
      // The end of data is after the data's last line, whether or not that
      // has its line end; with no data at all, on line 1.
      {"integer at the end", "1\n \n", [](InputStream& s) { s.readInt(0, 9), s.readInt(0, 9); },
       "after line 2: expected an integer, found end of file", 2},
      {"integer after one line", "5\n", [](InputStream& s) { s.readInt(0, 9), s.readInt(0, 9); },
       "after line 1: expected an integer, found end of file", 2},
      {"integer after one line, CR LF", "5\r\n", [](InputStream& s) { s.readInt(0, 9), s.readInt(0, 9); },
       "after line 1: expected an integer, found end of file", 2},
      {"integer after one line, lone CR", "5\r", [](InputStream& s) { s.readInt(0, 9), s.readInt(0, 9); },
       "after line 1: expected an integer, found end of file", 2},
      {"integer after a line without its end", "5", [](InputStream& s) { s.readInt(0, 9), s.readInt(0, 9); },
       "after line 1: expected an integer, found end of file", 2},
      {"integer after blank lines", "5\n\n\n", [](InputStream& s) { s.readInt(0, 9), s.readInt(0, 9); },
       "after line 3: expected an integer, found end of file", 2},
      {"real at the end", "", [](InputStream& s) { s.readReal(0, 1); },
       "line 1: expected a real number, found end of file", 2},
      {"integer in blanks only", "\n\n", [](InputStream& s) { s.readInt(0, 9); },
       "after line 2: expected an integer, found end of file", 2},
      {"word at the end", "\r\n\r\n\t", [](InputStream& s) { s.readWord(); },
       "after line 3: expected a word, found end of file", 2},
      {"malformed real", "x\n1,5", [](InputStream& s) { s.readWord(), s.readReal(0, 9); },
       "line 2: expected a real number, found \"1,5\"", 2},
      {"real out of range", "2.5", [](InputStream& s) { s.readReal(-1, 0.1); },
       "line 1: real number 2.5 is out of range [-1, 0.1]", 1},
  };
  for (const Case& c : cases) {
    for (StreamRole role : {StreamRole::Output, StreamRole::Answer, StreamRole::Input}) {
      SCOPED_TRACE(std::string(c.name) + ", role " + std::to_string(static_cast<int>(role)));
      const Report report = readToExit(c.data, role, 3, c.read);
      if (role == StreamRole::Output) {
        EXPECT_EQ(c.outputExitCode, report.exitCode);
        EXPECT_EQ(c.outputExitCode == 1 ? wrongAnswer(c.comment) : presentationError(c.comment),
                  report.console);
      } else {
        EXPECT_EQ(3, report.exitCode);
        EXPECT_EQ(failure(c.comment + " (data)"), report.console);
      }
    }
  }
}

TEST(ReadTokensFailureTest, QuotedWordsAreCutToFitTheMessage) {
  const std::string word(300, '7');
  struct Case {
    const char* name;
    StreamRole role;
    void (*read)(InputStream&);
    std::string console;
  };
  // The prefixes take 36, 20 and 39 bytes, the closing quote or the range
  // the end of the 255; a full comment leaves no room for the console's space.
  const Case cases[] = {
      {"malformed integer", StreamRole::Output, [](InputStream& s) { s.readInt(0, 1); },
       "<12>wrong output format <7><7>line 1: expected an integer, found \"" + word.substr(0, 255 - 36 - 1) +
           "\"<7>\n<7>"},
      {"real out of range", StreamRole::Output, [](InputStream& s) { s.readReal(0, 1); },
       "<12>wrong answer <7><7>line 1: real number " + word.substr(0, 255 - 20 - 23) +
           " is out of range [0, 1]<7>\n<7>"},
      {"jury's malformed real, name dropped", StreamRole::Answer, [](InputStream& s) { s.readReal(0, 1); },
       "<tone><12>FAIL <7><7>line 1: expected a real number, found \"" + word.substr(0, 255 - 39 - 1) +
           "\"<7>\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string data = std::string_view(c.name).starts_with("real") ? word : word + "x";
    const Report report = readToExit(data, c.role, 4096, c.read);
    EXPECT_EQ(c.console, report.console);
  }
}

// --- Reals ---------------------------------------------------------------------

TEST_F(ReadTokensTest, ReadRealTakesDecimalForms) {
  struct Case {
    std::string_view word;
    double value;
  };
  const Case cases[] = {
      {"1", 1.0},
      {"-0.5", -0.5},
      {"2.5e-3", 2.5e-3},
      {"1E10", 1e10},
      {"1e+5", 1e5},
      {"007.50", 7.5},
      {"-0", -0.0},
      {"0.000", 0.0},
      {"123456789012345678901234567890", 123456789012345678901234567890.0},
      {"1.7976931348623157e308", 1.7976931348623157e308},
      {"-1.7976931348623157e308", -1.7976931348623157e308},
      {"179769313486231570000000000000000000000000000000000000000000000000000000000000000000000000000000000"
       "000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
       "000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
       "000000000000",
       1.7976931348623157e308},
      {"2.2250738585072014e-308", 2.2250738585072014e-308},
      {"4.9406564584124654e-324", 4.9406564584124654e-324},
      {"1e-400", 0.0},
      {"-1e-400", -0.0},
      {"0.00001e-99999999999999999999999", 0.0},
      {"1e-99999999999999999999999", 0.0},
  };
  for (const Case& c : cases) {
    for (std::size_t chunk : {std::size_t{1}, std::size_t{5}, std::size_t{4096}}) {
      SCOPED_TRACE(std::string(c.word) + ", chunk " + std::to_string(chunk));
      auto stream = over(std::string(c.word) + "\t", chunk);
      const double value =
          stream->readReal(-std::numeric_limits<double>::max(), std::numeric_limits<double>::max());
      EXPECT_EQ(c.value, value);
      EXPECT_EQ(std::signbit(c.value), std::signbit(value));
    }
  }
}

TEST(ReadTokensFailureTest, ReadRealRefusesEveryOtherForm) {
  const std::string_view malformed[] = {".5",
                                        "5.",
                                        "-.5",
                                        "+1",
                                        "+0.5",
                                        "1e",
                                        "1e+",
                                        "1e-",
                                        "e5",
                                        "1.5.2",
                                        "1..5",
                                        "1,5",
                                        "-",
                                        "1.e5",
                                        "inf",
                                        "-inf",
                                        "infinity",
                                        "nan",
                                        "NaN",
                                        "0x1p3",
                                        "0x10",
                                        "1e309",
                                        "-1e309",
                                        "1.8e308",
                                        "1.7976931348623159e308",
                                        "1e99999999999999999999",
                                        "1f",
                                        "1.0d",
                                        "\xC2\xBD"};
  for (std::string_view word : malformed) {
    SCOPED_TRACE(word);
    const Report report = readToExit(std::string("\n").append(word), StreamRole::Output, 4096,
                                     [](InputStream& s) { s.readReal(-1e300, 1e300); });
    EXPECT_EQ(2, report.exitCode);
    EXPECT_EQ(presentationError("line 2: expected a real number, found \"" + std::string(word) + "\""),
              report.console);
  }
}

// --- Words -----------------------------------------------------------------------

// Words of every length around the buffer size end up whole, wherever the
// chunks and the buffer split them.
TEST_F(ReadTokensTest, ReadWordReturnsWordsOfAnyLength) {
  const std::size_t buffer = reading::ByteSource::BufferSize;
  const std::size_t lengths[] = {1, 255, 256, buffer - 1, buffer, buffer + 1, 3 * buffer + 5, 10'000'000};
  for (std::size_t length : lengths) {
    for (std::size_t chunk : {std::size_t{4096}, std::size_t{65535}, buffer}) {
      SCOPED_TRACE("length " + std::to_string(length) + ", chunk " + std::to_string(chunk));
      std::string word(length, 'w');
      word.back() = 'z';
      auto stream = over("a\n" + word + " b\r\n" + word, chunk);
      EXPECT_EQ("a", stream->readWord());
      EXPECT_EQ(word.size(), stream->readWord().size());
      EXPECT_EQ(2U, stream->line());
      EXPECT_EQ("b", stream->readWord());
      const std::string_view last = stream->readWord();
      EXPECT_TRUE(last == word) << last.size();
      EXPECT_EQ(3U, stream->line());
      EXPECT_TRUE(stream->seekEnd());
    }
  }
}

// A long word's copy lives only while the word may be used: the next read
// drops it, and words inside the buffer never make one.
TEST_F(ReadTokensTest, MemoryForALongWordIsHeldOnlyWhileItIsTheWord) {
  const std::string word(1'000'000, 'w');
  auto stream = over("a " + word + " b c " + word + " 7", 65536);
  EXPECT_EQ("a", stream->readWord());
  EXPECT_EQ(0U, StreamInternals::longWordCapacity(*stream));
  EXPECT_EQ(word.size(), stream->readWord().size());
  EXPECT_GE(StreamInternals::longWordCapacity(*stream), word.size());
  EXPECT_EQ("b", stream->readWord());
  EXPECT_EQ(0U, StreamInternals::longWordCapacity(*stream));
  EXPECT_EQ("c", stream->readWord());
  EXPECT_EQ(word.size(), stream->readWord().size());
  // The last word touches the end of the buffered bytes, so it is copied
  // too, but into a small buffer, which is kept.
  EXPECT_EQ(7, stream->readInt(0, 9));
  EXPECT_EQ(4096U, StreamInternals::longWordCapacity(*stream));
}

TEST_F(ReadTokensTest, ReadWordSplitsAtEveryBlankOnly) {
  for (std::size_t chunk : ChunkSizes) {
    SCOPED_TRACE(chunk);
    auto stream = over(std::string("\t\xFF\x00x\r\n;\x7F\r\r  z", 13), chunk);
    EXPECT_EQ(std::string_view("\xFF\x00x", 3), stream->readWord());
    EXPECT_EQ(";\x7F", stream->readWord());
    EXPECT_EQ("z", stream->readWord());
    EXPECT_EQ(4U, stream->line());
  }
}

TEST(ReadTokensFailureTest, WordsOverTheLimitArePresentationErrors) {
  const std::size_t limit = InputStream::MaxWordLength;
  struct Case {
    std::size_t length;
    Report expected;
  };
  const Case cases[] = {
      {limit, {0, accepted()}},
      {limit + 1, {2, presentationError("line 2: word longer than 16777216 bytes")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    const Report report = readToExit("a\n" + std::string(c.length, 'x') + "\n", StreamRole::Output, 65536,
                                     [&c](InputStream& s) {
                                       s.readWord();
                                       if (s.readWord().size() != c.length) finish(ResultCode::Fail, "cut");
                                     });
    EXPECT_EQ(c.expected.exitCode, report.exitCode);
    EXPECT_EQ(c.expected.console, report.console);
  }
}

#if !defined(_WIN32)
// A limit on the data segment is how a test takes memory away; Windows has
// no such limit.

using fake::dataSize;

// A long word's copy that cannot grow is the system's failure, never a crash.
TEST(ReadTokensFailureTest, NoMemoryForALongWordIsAFail) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer's own mappings count against the limit";
#endif
  const fake::KeepDataLimit keep;
  const Report report = readToExit(
      "a\n" + std::string(InputStream::MaxWordLength, 'x'), StreamRole::Output, 65536, [](InputStream& s) {
        s.readWord();
        const std::size_t now = dataSize();
        if (now == 0) finish(ResultCode::Ok, "no VmData");
        // Room for the run's own needs, not for the word.
        // The soft limit alone, so that the test can lift it again.
        if (!fake::capDataSize(now + (std::size_t{2} << 20))) finish(ResultCode::Ok, "no limit");
        s.readWord();
      });
  EXPECT_EQ(3, report.exitCode);
  EXPECT_EQ(failure("line 2: out of memory for a word"), report.console);
}
#endif

// --- Line numbers ----------------------------------------------------------------

// The line of the byte at `offset`, counted the slow way: a LF, or a CR
// whose next byte is not a LF, ends a line.
std::uint64_t lineAt(std::string_view data, std::size_t offset) {
  std::uint64_t line = 1;
  for (std::size_t i = 0; i < offset; ++i) {
    if (data[i] == '\n' || (data[i] == '\r' && (i + 1 == data.size() || data[i + 1] != '\n'))) ++line;
  }
  return line;
}

const std::string_view lineData[] = {
    "",
    "\r",
    "\n",
    "\r\n",
    "\n\r",
    "\r\r\n\n\r",
    "a\rb\nc\r\nd\n\re",
    "YES\r\nNO\r\nYES\nNO\rYES\r\n\r\n",
    "\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\r\r\r\n\n\n\n",
};

std::vector<std::size_t> everySplit(std::string_view data) {
  std::vector<std::size_t> sizes;
  for (std::size_t n = 1; n <= data.size() + 1; ++n) sizes.push_back(n);
  return sizes;
}

TEST_F(ReadTokensTest, LineIsExactAfterEveryByte) {
  for (std::string_view data : lineData) {
    for (std::size_t chunk : everySplit(data)) {
      SCOPED_TRACE(fake::hex(data) + "chunk " + std::to_string(chunk));
      auto stream = over(std::string(data), chunk);
      for (std::size_t offset = 0; offset <= data.size(); ++offset) {
        ASSERT_EQ(lineAt(data, offset), stream->line()) << "offset " << offset;
        stream->nextChar();
      }
    }
  }
}

// Only some bytes are looked at through line(): the counts made in between,
// at refills and through bulk skips, must add up all the same.
// With counts given, the given ones are taken for the skipped bytes and the
// rest are counted as ever.
TEST_F(ReadTokensTest, LineIsExactThroughSkipBytes) {
  for (std::string_view data : lineData) {
    for (std::size_t chunk : everySplit(data)) {
      for (std::size_t step = 1; step <= 5; ++step) {
        for (bool counted : {false, true}) {
          SCOPED_TRACE(fake::hex(data) + "chunk " + std::to_string(chunk) + ", step " + std::to_string(step) +
                       (counted ? ", counts given" : ""));
          auto stream = over(std::string(data), chunk);
          std::size_t offset = 0;
          while (!stream->atEnd()) {
            const std::size_t n = std::min(step, stream->window().size());
            if (counted && offset % 2 == 0) {
              stream->skipBytes(n, lineAt(data, offset + n) - lineAt(data, offset));
            } else {
              stream->skipBytes(n);
            }
            offset += n;
            if (offset % 3 != 0) continue;
            ASSERT_EQ(lineAt(data, offset), stream->line()) << "offset " << offset;
          }
          EXPECT_EQ(lineAt(data, data.size()), stream->line());
        }
      }
    }
  }
}

TEST_F(ReadTokensTest, LineIsExactThroughEveryReadCall) {
  const std::string data = "1 2\r\n-3\r\r\n word\n\n\rx y\r\nlast line\r\n\n4.5";
  for (std::size_t chunk : everySplit(data)) {
    SCOPED_TRACE(chunk);
    auto stream = over(data, chunk);
    EXPECT_EQ(1, stream->readInt(-9, 9));
    EXPECT_EQ(1U, stream->line());
    stream->skipChars(Blanks);
    EXPECT_EQ(2, stream->readInt(-9, 9));
    stream->skipLine();
    EXPECT_EQ(2U, stream->line());
    EXPECT_EQ(-3, stream->readInt(-9, 9));
    EXPECT_EQ("word", stream->readWord());
    EXPECT_EQ(4U, stream->line());
    EXPECT_FALSE(stream->seekEnd());
    EXPECT_EQ(7U, stream->line());
    EXPECT_EQ("x", stream->readUntil(CharSet{}, CharSet{' '}).view());
    EXPECT_EQ(" y", stream->readLine().view());
    EXPECT_EQ(8U, stream->line());
    EXPECT_EQ("last line", stream->readLine().view());
    EXPECT_EQ(9U, stream->line());
    EXPECT_EQ(4.5, stream->readReal(0, 9));
    EXPECT_EQ(10U, stream->line());
    EXPECT_TRUE(stream->seekEnd());
  }
}

// Long runs of lines taken through the window, as the bundled checker takes
// them, across many buffer refills.
TEST_F(ReadTokensTest, LineIsExactAcrossBufferEdges) {
  std::string data;
  for (int i = 0; i < 60000; ++i) data += i % 3 == 0 ? "YES\r\n" : i % 3 == 1 ? "NO\n" : "\r";
  for (std::size_t chunk : {std::size_t{4093}, std::size_t{65536}}) {
    SCOPED_TRACE(chunk);
    auto stream = over(data, chunk);
    std::size_t offset = 0;
    for (int round = 0; !stream->atEnd(); ++round) {
      const std::size_t n =
          round % 2 == 0 ? stream->window().size() : std::min<std::size_t>(stream->window().size(), 777);
      stream->skipBytes(n);
      offset += n;
      ASSERT_EQ(lineAt(data, offset), stream->line()) << "offset " << offset;
    }
    EXPECT_EQ(60001U, stream->line());
  }
}

// Line ends are summed in byte-wide counters: runs of them far longer than
// 255 a counter must not wrap.
TEST_F(ReadTokensTest, LineCountsLongRunsOfLineEnds) {
  for (std::string_view end : {"\n", "\r\n", "\r"}) {
    std::string data;
    for (int i = 0; i < 30000; ++i) data += end;
    data += "x";
    auto stream = over(data, 65536);
    EXPECT_FALSE(stream->seekEnd());
    EXPECT_EQ(30001U, stream->line()) << fake::hex(end);
  }
}

// --- The bulk interface's contract --------------------------------------------------

TEST_F(ReadTokensTest, SkipBytesOfNothingDoesNothing) {
  auto stream = over("ab", 4096);
  stream->skipBytes(0);
  EXPECT_EQ('a', stream->currentChar());
  EXPECT_EQ(2U, stream->window().size());
}

TEST(ReadTokensFailureTest, SkipBytesBeyondTheWindowIsAFail) {
  struct Case {
    StreamRole role;
    std::string data;
    std::size_t n;
    std::string comment;
  };
  const Case cases[] = {
      {StreamRole::Output, "abcdefg", 8, "skipBytes(8) beyond the 7 bytes of the window"},
      {StreamRole::Answer, "", 1, "skipBytes(1) beyond the 0 bytes of the window (data)"},
      {StreamRole::Input, "x", std::size_t{0} - 1,
       "skipBytes(18446744073709551615) beyond the 1 bytes of the window (data)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.comment);
    const Report report = readToExit(c.data, c.role, 4096, [&c](InputStream& s) { s.skipBytes(c.n); });
    EXPECT_EQ(3, report.exitCode);
    EXPECT_EQ(failure(c.comment), report.console);
  }
}

TEST_F(ReadTokensTest, OpenedTellsAnAbsentFileFromAnEmptyOne) {
  fake_.addFile("empty", "");
  InputStream stream;
  stream.open("empty", StreamRole::Answer);
  EXPECT_TRUE(stream.opened());
  stream.open("missing", StreamRole::Answer);
  EXPECT_FALSE(stream.opened());
  EXPECT_TRUE(stream.atEnd());
  StreamInternals::reset(stream);
}

// --- Named values, expected words, long lines, many numbers ------------------------

TEST(ReadTokensFailureTest, NamedValuesAreNamedInTheRangeMessage) {
  struct Case {
    const char* name;
    std::string data;
    void (*read)(InputStream&);
    Report expected;
  };
  const Case cases[] = {
      {"named integer", "\n0\n", [](InputStream& s) { s.readInt(1, 100000, "n"); },
       {1, wrongAnswer("line 2: n = 0 is out of range [1, 100000]")}},
      {"named integer above", "100001", [](InputStream& s) { s.readInt(1, 100000, "n"); },
       {1, wrongAnswer("line 1: n = 100001 is out of range [1, 100000]")}},
      {"named integer in range", "7 ", [](InputStream& s) {
         if (s.readInt(1, 7, "n") != 7) finish(ResultCode::Fail, "wrong value");
       }, {0, accepted()}},
      {"named integer malformed", "\n\n07", [](InputStream& s) { s.readInt(1, 9, "n"); },
       {2, presentationError("line 3: expected an integer, found \"07\" (leading zero)")}},
      {"named integer at the end", "\n", [](InputStream& s) { s.readInt(1, 9, "n"); },
       {2, presentationError("after line 1: expected an integer, found end of file")}},
      {"named integer, empty range", "1", [](InputStream& s) { s.readInt(2, 1, "n"); },
       {3, failure("readInt: empty range [2, 1]")}},
      {"named real", "x\r\n-0.5", [](InputStream& s) { s.readWord(), s.readReal(0, 1, "x"); },
       {1, wrongAnswer("line 2: x = -0.5 is out of range [0, 1]")}},
      {"unnamed real keeps its text", "1e3", [](InputStream& s) { s.readReal(0, 1); },
       {1, wrongAnswer("line 1: real number 1e3 is out of range [0, 1]")}},
  };
  for (const Case& c : cases) {
    for (std::size_t chunk : {std::size_t{1}, std::size_t{4096}}) {
      SCOPED_TRACE(std::string(c.name) + ", chunk " + std::to_string(chunk));
      const Report report = readToExit(c.data, StreamRole::Output, chunk, c.read);
      EXPECT_EQ(c.expected.exitCode, report.exitCode);
      EXPECT_EQ(c.expected.console, report.console);
    }
  }
}

TEST(ReadTokensFailureTest, ReadIntsSaysWhichElementFails) {
  struct Case {
    const char* name;
    std::string data;
    void (*read)(InputStream&);
    Report expected;
  };
  // Seventeen numbers: the next one is a[18], counted from 1.
  const std::string seventeen = "1 2 3 4 5 6 7 8 9 10\n11 12 13 14 15 16 17 ";
  const Case cases[] = {
      {"named", seventeen + "0 19", [](InputStream& s) { s.readInts(19, 1, 100, "a"); },
       {1, wrongAnswer("line 2: a[18] = 0 is out of range [1, 100]")}},
      {"unnamed", seventeen + "-5", [](InputStream& s) { s.readInts(18, 1, 100); },
       {1, wrongAnswer("line 2: integer -5 is out of range [1, 100]")}},
      {"full-range bound", "-9223372036854775808",
       [](InputStream& s) { s.readInts(1, std::numeric_limits<std::int64_t>::min() + 1, 0, "b"); },
       {1, wrongAnswer("line 1: b[1] = -9223372036854775808 is out of range [-9223372036854775807, 0]")}},
      {"malformed", "1\n+2", [](InputStream& s) { s.readInts(2, 1, 100, "a"); },
       {2, presentationError("line 2: expected an integer, found \"+2\" (plus sign)")}},
      {"too few", "1 2\n", [](InputStream& s) { s.readInts(3, 1, 100, "a"); },
       {2, presentationError("after line 1: expected an integer, found end of file")}},
      {"first element", "0 5", [](InputStream& s) { s.readInts(2, 1, 100, "a"); },
       {1, wrongAnswer("line 1: a[1] = 0 is out of range [1, 100]")}},
      {"negative count", "1", [](InputStream& s) { s.readInts(-1, 1, 100); },
       {3, failure("readInts: negative count -1")}},
      {"empty range", "1", [](InputStream& s) { s.readInts(1, 5, 4); },
       {3, failure("readInts: empty range [5, 4]")}},
      {"none", "", [](InputStream& s) {
         if (!s.readInts(0, 1, 2).empty()) finish(ResultCode::Fail, "read some");
       }, {0, accepted()}},
  };
  for (const Case& c : cases) {
    for (std::size_t chunk : {std::size_t{1}, std::size_t{7}, std::size_t{4096}}) {
      SCOPED_TRACE(std::string(c.name) + ", chunk " + std::to_string(chunk));
      const Report report = readToExit(c.data, StreamRole::Output, chunk, c.read);
      EXPECT_EQ(c.expected.exitCode, report.exitCode);
      EXPECT_EQ(c.expected.console, report.console);
    }
  }
}

TEST_F(ReadTokensTest, ReadIntsReadsAsReadIntDoes) {
  std::string data;
  std::vector<std::int64_t> values;
  for (std::int64_t i = 0; i < 3000; ++i) {
    values.push_back(i % 2 == 0 ? i * 1000003 : -i);
    data += std::to_string(values.back()) + (i % 10 == 9 ? "\r\n" : " ");
  }
  data += "7";
  for (std::size_t chunk : ChunkSizes) {
    SCOPED_TRACE(chunk);
    auto stream = over(data, chunk);
    EXPECT_EQ(values, stream->readInts(3000, -3000, 3000000000, "a"));
    EXPECT_EQ(300U, stream->lastLine());
    EXPECT_EQ(7, stream->readInt(0, 9));
    EXPECT_EQ(301U, stream->lastLine());
  }
}

TEST(ReadTokensFailureTest, ExpectWordReportsWhatItFound) {
  struct Case {
    const char* name;
    std::string data;
    void (*read)(InputStream&);
    Report expected;
  };
  const Case cases[] = {
      {"the word", "Case #1: 5\nCase #2: 7", [](InputStream& s) {
         s.expectWord("Case"), s.expectWord("#1:"), s.readInt(0, 9), s.expectWord("Case"), s.expectWord("#2:");
         s.readInt(0, 9);
       }, {0, accepted()}},
      {"any case", "cAsE CASE case", [](InputStream& s) {
         for (int i = 0; i < 3; ++i) s.expectWord("Case", Letters::AnyCase);
       }, {0, accepted()}},
      {"letter case matters by default", "\n\ncase", [](InputStream& s) { s.expectWord("Case"); },
       {2, presentationError("line 3: expected \"Case\", found \"case\"")}},
      {"another word", "Case #1: 5\n\n  Cas #2: 7", [](InputStream& s) {
         s.expectWord("Case"), s.readWord(), s.readWord(), s.expectWord("Case", Letters::AnyCase);
       }, {2, presentationError("line 3: expected \"Case\", found \"Cas\"")}},
      {"a longer word", "Cases", [](InputStream& s) { s.expectWord("Case", Letters::AnyCase); },
       {2, presentationError("line 1: expected \"Case\", found \"Cases\"")}},
      {"end of file", "Case\n\n", [](InputStream& s) { s.expectWord("Case"), s.expectWord("#1:"); },
       {2, presentationError("after line 2: expected \"#1:\", found end of file")}},
      {"a control byte", std::string("Case\0", 5), [](InputStream& s) { s.expectWord("Case"); },
       {2, presentationError("line 1: expected \"Case\", found \"Case\\x00\"")}},
  };
  for (const Case& c : cases) {
    for (std::size_t chunk : {std::size_t{1}, std::size_t{3}, std::size_t{4096}}) {
      SCOPED_TRACE(std::string(c.name) + ", chunk " + std::to_string(chunk));
      const Report report = readToExit(c.data, StreamRole::Output, chunk, c.read);
      EXPECT_EQ(c.expected.exitCode, report.exitCode);
      EXPECT_EQ(c.expected.console, report.console);
    }
  }
  // The jury's side is a Fail with the file's name.
  const Report jury = readToExit("Cas", StreamRole::Answer, 4096, [](InputStream& s) { s.expectWord("Case"); });
  EXPECT_EQ(3, jury.exitCode);
  EXPECT_EQ(failure("line 1: expected \"Case\", found \"Cas\" (data)"), jury.console);
}

// Words that do not fit in the read buffer are compared whole, wherever the
// buffer's edges fall.
TEST(ReadTokensFailureTest, ExpectWordComparesWordsAcrossBufferEdges) {
  const std::string lower = std::string(69999, 'q') + "z";
  const std::string upper = std::string(69999, 'Q') + "Z";
  const std::string cutMessage = "line 2: expected \"" + std::string(100, 'Q') + "\", found \"" +
                                 std::string(255 - 128 - 1, 'q') + "\"";
  // A full comment leaves no room for the console's space.
  const std::string cutConsole = "<12>wrong output format <7><7>" + cutMessage + "<7>\n<7>";
  struct Case {
    std::string data;
    Report expected;
  };
  const Case cases[] = {
      {"\n" + lower + "\n", {0, accepted()}},
      // The expected word takes 100 bytes of the message at most, and
      // leaves the rest to the word found.
      {"\n" + std::string(69999, 'q') + "y\n", {2, cutConsole}},
      {"\n" + lower + "z", {2, cutConsole}},
  };
  for (const Case& c : cases) {
    for (std::size_t chunk : {std::size_t{4096}, std::size_t{65536}}) {
      SCOPED_TRACE(std::to_string(c.data.size()) + " bytes, chunk " + std::to_string(chunk));
      const Report report = readToExit(c.data, StreamRole::Output, chunk, [&upper](InputStream& s) {
        s.expectWord(upper, Letters::AnyCase);
      });
      EXPECT_EQ(c.expected.exitCode, report.exitCode);
      EXPECT_EQ(c.expected.console, report.console);
    }
  }
}

// The run's encoding, set for one test and put back.
class EncodingScope {
 public:
  explicit EncodingScope(TextEncoding encoding) : saved_(runSettings.textEncoding) {
    runSettings.textEncoding = encoding;
  }
  ~EncodingScope() { runSettings.textEncoding = saved_; }
  EncodingScope(const EncodingScope&) = delete;
  EncodingScope& operator=(const EncodingScope&) = delete;

 private:
  TextEncoding saved_;
};

TEST(SameWordTest, ComparesWordsOfAnyLength) {
  struct Case {
    std::string a, b;
    TextEncoding encoding;
    bool exact, anyCase;
  };
  const std::string lower255(255, 'q'), upper255(255, 'Q');
  const std::string lower70000 = std::string(69999, 'z') + "a", upper70000 = std::string(69999, 'Z') + "A";
  const Case cases[] = {
      {"", "", TextEncoding::Cp866, true, true},
      {"a", "A", TextEncoding::Cp866, false, true},
      {"a", "b", TextEncoding::Cp866, false, false},
      {"ab", "a", TextEncoding::Cp866, false, false},
      {lower255, upper255, TextEncoding::Cp866, false, true},
      {lower255 + "q", upper255 + "Q", TextEncoding::Cp866, false, true},
      {lower255 + "q", upper255 + "R", TextEncoding::Cp866, false, false},
      {lower70000, upper70000, TextEncoding::Cp866, false, true},
      {lower70000, lower70000, TextEncoding::Cp866, true, true},
      {lower70000, std::string(69999, 'z') + "b", TextEncoding::Cp866, false, false},
      // Code page 866: Cyrillic letters fold too (а-п, р-я), ё does not.
      {"\xA0\xAF\xE0\xEF", "\x80\x8F\x90\x9F", TextEncoding::Cp866, false, true},
      {"\xF1", "\xF0", TextEncoding::Cp866, false, false},
      // Other bytes that differ by 0x20 are no letters.
      {"@[", "`{", TextEncoding::Cp866, false, false},
      // UTF-8: the letters a to z only.
      {"word", "WORD", TextEncoding::Utf8, false, true},
      {"\xD0\xB0", "\xD0\x90", TextEncoding::Utf8, false, false},
      {"\xA0", "\x80", TextEncoding::Utf8, false, false},
  };
  for (const Case& c : cases) {
    const EncodingScope encoding(c.encoding);
    SCOPED_TRACE(fake::hex(c.a.substr(0, 8)) + " / " + fake::hex(c.b.substr(0, 8)) + ", size " +
                 std::to_string(c.a.size()));
    EXPECT_EQ(c.exact, sameWord(c.a, c.b));
    EXPECT_EQ(c.exact, sameWord(c.a, c.b, Letters::Exact));
    EXPECT_EQ(c.anyCase, sameWord(c.a, c.b, Letters::AnyCase));
    EXPECT_EQ(c.anyCase, sameWord(c.b, c.a, Letters::AnyCase));
  }
}

TEST_F(ReadTokensTest, ReadLongLineReadsLinesOfAnyLength) {
  const std::size_t lengths[] = {0, 1, 255, 256, 4095, 4096, 4097, 65535, 65536, 65537, 200000};
  for (std::string_view end : {"\n", "\r\n", "\r", ""}) {
    for (std::size_t length : lengths) {
      if (length == 0 && end.empty()) continue;  // no line at all
      std::string line;
      for (std::size_t i = 0; i < length; ++i) line += static_cast<char>('a' + i % 26);
      line.insert(0, length > 3 ? " \t" : "");  // blanks stay: the line is read whole
      // Without a line end the line is the last one.
      const std::string data = "first\n" + line + std::string(end) + (end.empty() ? "" : "next");
      for (std::size_t chunk : {std::size_t{1}, std::size_t{4096}, std::size_t{65536}}) {
        if (chunk == 1 && length > 5000) continue;
        SCOPED_TRACE(fake::hex(end) + "length " + std::to_string(length) + ", chunk " + std::to_string(chunk));
        auto stream = over(data, chunk);
        EXPECT_EQ("first", stream->readLongLine());
        EXPECT_EQ(1U, stream->lastLine());
        ASSERT_EQ(line, stream->readLongLine());
        EXPECT_EQ(2U, stream->lastLine());
        EXPECT_EQ(end.empty() ? 2U : 3U, stream->line());
        EXPECT_EQ(end.empty() ? "" : "next", stream->readLongLine());
        EXPECT_EQ("", stream->readLongLine());
        EXPECT_TRUE(stream->atEnd());
      }
    }
  }
}

TEST_F(ReadTokensTest, ReadLongLineSplitsAtEveryKindOfLineEnd) {
  const std::string_view data = "a\rb\nc\r\nd\n\re\r\r\nf";
  const std::vector<std::string_view> lines = {"a", "b", "c", "d", "", "e", "", "f"};
  for (std::size_t chunk : everySplit(data)) {
    SCOPED_TRACE(chunk);
    auto stream = over(std::string(data), chunk);
    for (std::string_view line : lines) EXPECT_EQ(line, stream->readLongLine());
    EXPECT_TRUE(stream->atEnd());
  }
}

TEST(ReadTokensFailureTest, LinesOverTheLimitArePresentationErrors) {
  const std::size_t limit = InputStream::MaxWordLength;
  struct Case {
    std::size_t length;
    Report expected;
  };
  const Case cases[] = {
      {limit, {0, accepted()}},
      {limit + 1, {2, presentationError("line 2: line longer than 16777216 bytes")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    const Report report = readToExit("a\n" + std::string(c.length, 'x') + "\r\n", StreamRole::Output, 65536,
                                     [&c](InputStream& s) {
                                       s.readLongLine();
                                       if (s.readLongLine().size() != c.length) finish(ResultCode::Fail, "cut");
                                     });
    EXPECT_EQ(c.expected.exitCode, report.exitCode);
    EXPECT_EQ(c.expected.console, report.console);
  }
}

// --- lastLine() ------------------------------------------------------------------------

TEST_F(ReadTokensTest, LastLineIsTheLineOfTheLastWordRead) {
  const std::string data = "1 2\r\n\r\n-3 \r\r\n word\n\n\r" + std::string(70000, 'w') + "\n\n4.5\n";
  for (std::size_t chunk : {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{7}, std::size_t{4096}}) {
    SCOPED_TRACE(chunk);
    auto stream = over(data, chunk);
    EXPECT_EQ(0U, stream->lastLine());
    EXPECT_EQ(1, stream->readInt(-9, 9));
    EXPECT_EQ(2, stream->readInt(-9, 9));
    EXPECT_EQ(1U, stream->lastLine());
    EXPECT_FALSE(stream->seekEnd());  // moves on to line 3
    EXPECT_EQ(3U, stream->line());    // which counts the line ends first
    EXPECT_EQ(1U, stream->lastLine());
    EXPECT_EQ(-3, stream->readInt(-9, 9));
    stream->skipLine();
    EXPECT_EQ(3U, stream->lastLine());
    stream->skipLine();
    EXPECT_EQ(5U, stream->line());
    EXPECT_EQ(3U, stream->lastLine());
    EXPECT_EQ("word", stream->readWord());
    EXPECT_FALSE(stream->seekEnd());
    EXPECT_EQ(5U, stream->lastLine());
    EXPECT_EQ(70000U, stream->readWord().size());
    EXPECT_EQ(8U, stream->lastLine());
    EXPECT_EQ(4.5, stream->readReal(0, 9));
    EXPECT_TRUE(stream->seekEnd());
    EXPECT_EQ(10U, stream->lastLine());
    EXPECT_EQ(11U, stream->line());
  }
}

// A CR last among the bytes counted since the word may yet be a CR LF.
TEST_F(ReadTokensTest, LastLineAfterACrNotYetDecided) {
  for (std::size_t chunk : {std::size_t{1}, std::size_t{4096}}) {
    auto stream = over("7\r\r\n8", chunk);
    EXPECT_EQ(7, stream->readInt(0, 9));
    stream->nextChar();
    EXPECT_EQ(2U, stream->line());
    EXPECT_EQ(1U, stream->lastLine());
    stream->nextChar();
    EXPECT_EQ(2U, stream->line());
    EXPECT_EQ(1U, stream->lastLine());
  }
}

// The same where a caller of skipBytes counted the CR by the byte after it.
TEST_F(ReadTokensTest, LastLineAfterACrCountedByTheCaller) {
  // Chunks that leave the CR's follower in the window, as the call asks.
  for (std::size_t chunk : {std::size_t{3}, std::size_t{4096}}) {
    auto stream = over("7\rx\n", chunk);
    EXPECT_EQ(7, stream->readInt(0, 9));
    ASSERT_LE(2U, stream->window().size());
    stream->skipBytes(1, 1);
    EXPECT_EQ(2U, stream->line());
    EXPECT_EQ(1U, stream->lastLine());
  }
}

// The word's line stays known when the buffer it was read from is replaced,
// however many lines were passed over since.
TEST_F(ReadTokensTest, LastLineSurvivesBufferRefills) {
  std::string data = "7";
  for (int i = 0; i < 100000; ++i) data += i % 2 == 0 ? "\r\n" : "\n";
  data += "8";
  for (std::size_t chunk : {std::size_t{4096}, std::size_t{65536}}) {
    SCOPED_TRACE(chunk);
    auto stream = over(data, chunk);
    EXPECT_EQ(7, stream->readInt(0, 9));
    EXPECT_FALSE(stream->seekEnd());
    EXPECT_EQ(1U, stream->lastLine());
    EXPECT_EQ(8, stream->readInt(0, 9));
    EXPECT_EQ(100001U, stream->lastLine());
  }
}

// --- Quoting what cannot be shown ---------------------------------------------------

TEST(ReadTokensFailureTest, QuotedWordsShowEveryUnprintableByteAsACode) {
  struct Case {
    std::string word;
    TextEncoding encoding;
    std::string shown;
  };
  const Case cases[] = {
      {std::string("12\0", 3), TextEncoding::Cp866, "12\\x00"},
      {"1\x01\x0B\x0C\x1B\x1F\x7F", TextEncoding::Cp866, "1\\x01\\x0B\\x0C\\x1B\\x1F\\x7F"},
      {"a\\x00", TextEncoding::Cp866, "a\\\\x00"},
      {"\xFF" "1", TextEncoding::Cp866, "\\xFF1"},
      {"\xE0\x80\xB0~", TextEncoding::Cp866, "\xE0\x80\xB0~"},
      {std::string("12\0", 3), TextEncoding::Utf8, "12\\x00"},
      {"\xD0\xBE\xC3\xA9", TextEncoding::Utf8, "\xD0\xBE\xC3\xA9"},
      {"1\xC2\xA0" "2", TextEncoding::Utf8, "1\\xC2\\xA02"},
      {"1\xC2\x85", TextEncoding::Utf8, "1\\xC2\\x85"},
      {"1\xE2\x80\x8B" "2\xEF\xBB\xBF", TextEncoding::Utf8, "1\\xE2\\x80\\x8B2\\xEF\\xBB\\xBF"},
      {"\xFF\xD0", TextEncoding::Utf8, "\\xFF\\xD0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(fake::hex(c.word));
    fake::FakePlatform fake;
    fake.addFile("data", c.word);
    const fake::Outcome outcome = fake::runToExit(fake, [&c] {
      runSettings.textEncoding = c.encoding;
      outputFile.open("data", StreamRole::Output);
      outputFile.readInt(0, 9);
    });
    EXPECT_EQ(presentationError("line 1: expected an integer, found \"" + c.shown + "\""), outcome.console);
  }
}

// The codes are plain ASCII: the result file shows them as the console does,
// in either form.
TEST(ReadTokensFailureTest, QuotedCodesReachTheResultFileAsTheyAre) {
  for (bool xml : {false, true}) {
    fake::FakePlatform fake;
    fake.addFile("data", std::string("1\0\x0B", 3));
    const fake::Outcome outcome = fake::runToExit(fake, [xml] {
      runSettings.resultFileNamed = true;
      runSettings.resultFileName = "res";
      runSettings.xmlResult = xml;
      outputFile.open("data", StreamRole::Output);
      outputFile.readReal(0, 1);
    });
    EXPECT_EQ(xml ? "<result outcome = \"presentation-error\">line 1: expected a real number, found "
                    "\"1\\x00\\x0B\"</result>\r\n"
                  : ".Quivrel Result Number = 2\r\n.Result name (optional) = wrong output format \r\n"
                    ".Check Comments = line 1: expected a real number, found \"1\\x00\\x0B\"\r\n",
              outcome.file("res"));
  }
}

// A code is written whole or not at all where the word is cut to fit.
TEST(ReadTokensFailureTest, QuotedCodesAreNeverCut) {
  // The prefix takes 36 bytes and the closing quote 1, which leaves 218 for
  // the word: 54 codes of 4 bytes and 2 bytes to spare, which the next code
  // does not fit in.
  const std::string word = std::string(60, '\x01');
  std::string shown;
  for (int i = 0; i < 54; ++i) shown += "\\x01";
  const Report report = readToExit(word, StreamRole::Output, 4096, [](InputStream& s) { s.readInt(0, 1); });
  EXPECT_EQ(presentationError("line 1: expected an integer, found \"" + shown + "\""), report.console);
}

// --- Before start-up ------------------------------------------------------------------

TEST(ReadTokensFailureTest, ReadsBeforeStartUpAreAFail) {
  struct Case {
    const char* name;
    void (*read)();
  };
  const Case cases[] = {
      {"readInt", [] { outputFile.readInt(0, 9); }},
      {"readWord", [] { answerFile.readWord(); }},
      {"readReal", [] { inputFile.readReal(0, 9); }},
      {"readInts", [] { inputFile.readInts(2, 0, 9); }},
      {"expectWord", [] { outputFile.expectWord("Case"); }},
      {"readLine", [] { answerFile.readLine(); }},
      {"readLongLine", [] { answerFile.readLongLine(); }},
      {"readUntil", [] { answerFile.readUntil(CharSet{}, CharSet{' '}); }},
      {"finish", [] { finish(ResultCode::Ok, "Ok"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fake::FakePlatform fake;
    const fake::Outcome outcome = fake::runToExit(fake, c.read);
    EXPECT_EQ(3, outcome.exitCode);
    EXPECT_EQ(failure("checklib::startUp(argc, argv) was not called"), outcome.console);
  }
}

// --- text() and realsAgree ----------------------------------------------------------

TEST(TextTest, JoinsEveryKindOfPart) {
  struct Case {
    Text255 joined;
    std::string_view expected;
  };
  const std::string owned = "owned";
  const Case cases[] = {
      {text("a", std::string_view("b"), Text255("c"), owned), "abcowned"},
      {text(0, -1, 42U, std::int8_t{-128}, std::uint8_t{255}), "0-142-128255"},
      {text(std::numeric_limits<std::int64_t>::min(), " ", std::numeric_limits<std::uint64_t>::max()),
       "-9223372036854775808 18446744073709551615"},
      {text(0.1, " ", 1e300, " ", -2.5e-3, " ", 1.0, " ", 123456789.0, " ", 5e-324),
       "0.1 1e+300 -0.0025 1 123456789 5e-324"},
      {text(std::numeric_limits<double>::max()), "1.7976931348623157e+308"},
      {text(), ""},
  };
  for (const Case& c : cases) EXPECT_EQ(c.expected, c.joined.view());
}

TEST(TextTest, CutsAt255Bytes) {
  const std::string long200(200, 'x');
  EXPECT_EQ(long200 + std::string(55, 'y'), text(long200, std::string(100, 'y')).view());
  EXPECT_EQ(long200 + std::string(54, 'y') + "1", text(long200, std::string(54, 'y'), 1234567).view());
}

TEST(RealsAgreeTest, ToleranceIsAbsoluteUpToOneAndRelativeBeyond) {
  struct Case {
    double expected, found;
    bool agree;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Values exact in binary, so that the boundaries are the rule's own.
  const Case cases[] = {
      {1.0, 1.25, true},        {1.0, 0.75, true},     {1.0, 1.2500001, false}, {0.0, 0.25, true},
      {0.0, -0.2500001, false}, {0.5, 0.75, true},     {0.5, 0.7500001, false}, {8.0, 10.0, true},
      {8.0, 6.0, true},         {8.0, 10.0001, false}, {-8.0, -10.0, true},     {-8.0, -5.9999, false},
      {nan, nan, false},        {1.0, nan, false},     {nan, 1.0, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.agree, realsAgree(c.expected, c.found, 0.25)) << c.expected << " " << c.found;
}

TEST(TextTest, FixedWritesTheDigitsAsked) {
  struct Case {
    Text255 joined;
    std::string_view expected;
  };
  const Case cases[] = {
      {text(fixed(1e6, 6)), "1000000.000000"},
      {text(fixed(0.1, 3)), "0.100"},
      {text(fixed(2.5, 0)), "2"},
      {text(fixed(-0.0005, 3)), "-0.001"},
      {text(fixed(1.25, -4)), "1"},
      {text("x = ", fixed(3.14159, 2), "!"), "x = 3.14!"},
      {text(fixed(1e300, 2)).view().substr(0, 8), "10000000"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.expected, c.joined.view());
  EXPECT_EQ(255U, text(fixed(-1.7976931348623157e308, 100)).size());
  EXPECT_EQ(std::string("0.") + std::string(100, '0'), text(fixed(0, 1000)).view());
}

TEST(RealsAgreeTest, AnErrorOfExactlyTheToleranceIsAccepted) {
  struct Case {
    double expected, found, tolerance;
    bool agree;
  };
  const Case cases[] = {
      {0.1, 0.100001, 1e-6, true},       {0.5, 0.500001, 1e-6, true},     {0.3, 0.299999, 1e-6, true},
      {0.1, 0.1000011, 1e-6, false},     {0.5, 0.5000011, 1e-6, false},   {0.3, 0.2999989, 1e-6, false},
      {1000.0, 1000.001, 1e-6, true},    {1000.0, 1000.0010001, 1e-6, false},
      {-2.7, -2.7000027, 1e-6, true},    {-2.7, -2.70000271, 1e-6, false},
      {0.0, 1e-9, 1e-9, true},           {0.0, 1.0001e-9, 1e-9, false},
      {1e15, 1.000001e15, 1e-6, true},   {1e15, 1.0000011e15, 1e-6, false},
      {1.0, std::numeric_limits<double>::infinity(), 1e-6, false},
      {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity(), 1e-6, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.agree, realsAgree(c.expected, c.found, c.tolerance))
        << c.expected << " " << c.found << " " << c.tolerance;
  }
}

// Near the largest double the difference and the allowance once overflowed
// to infinity, and anything agreed with an answer from about 1e298 up.
TEST(RealsAgreeTest, NoOverflowAcrossTheWholeRangeOfDoubles) {
  struct Case {
    double expected, found, tolerance;
    bool agree;
  };
  const double max = std::numeric_limits<double>::max();
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double tiny = std::numeric_limits<double>::denorm_min();
  const double smallest = std::numeric_limits<double>::min();
  const Case cases[] = {
      {1e300, max, 1e-6, false},
      {max, 0.0, 1e-6, false},
      {max, -max, 1e-6, false},
      {-max, max, 1e-6, false},
      {max, max, 0.0, true},
      {max, -max, 3.0, true},
      {max, max * (1 - 1e-7), 1e-6, true},
      {max, max * (1 - 2e-6), 1e-6, false},
      {1e299, 1.000001e299, 1e-6, true},
      {1e299, 1.0000011e299, 1e-6, false},
      {-1e308, -1.0000009e308, 1e-6, true},
      {1e308, 1.7e308, 1.0, true},
      {1e308, -1.7e308, 1.0, false},
      {1e308, -1.7e308, 3.0, true},
      {1e10, max, 1e300, true},
      {1.0, max, 1e300, false},
      {max, inf, 1e-6, false},
      {inf, max, 1e-6, false},
      {-inf, -max, 1e10, false},
      {inf, inf, 1.0, false},
      {-inf, -inf, 0.0, false},
      {max, nan, 1.0, false},
      {nan, max, 1.0, false},
      {tiny, 0.0, 0.0, false},
      {tiny, tiny, 0.0, true},
      {smallest, 2 * smallest, 0.0, false},
      {0.0, tiny, 1e-300, true},
      {1.0, 1.0 + 4e-16, 0.0, true},
      {1.0, 1.0 + 1e-14, 0.0, false},
      {0.0, 1e-6, 1e-6, true},
      {max, max, nan, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.agree, realsAgree(c.expected, c.found, c.tolerance))
        << c.expected << " " << c.found << " " << c.tolerance;
  }
}

// Random pairs of every magnitude against the rule computed in long double,
// whose wider exponent cannot overflow: a pair well inside the bound agrees,
// one well outside does not (the few units of slack in between are the
// rule's own).
TEST(RealsAgreeTest, AgreesWithAWideModelOverTheWholeRange) {
  if (std::numeric_limits<long double>::max_exponent <= std::numeric_limits<double>::max_exponent) {
    GTEST_SKIP() << "long double is no wider than double here";
  }
  std::mt19937_64 random(20261225);
  const double tolerances[] = {0.0, 1e-9, 1e-6, 1e-3, 0.5, 2.0, 1e10};
  auto anyDouble = [&random] {
    // Log-uniform over the finite range, subnormals included, either sign.
    const double magnitude = std::ldexp(std::uniform_real_distribution<double>(1.0, 2.0)(random),
                                        std::uniform_int_distribution<int>(-1074, 1023)(random));
    return random() % 2 == 0 ? magnitude : -magnitude;
  };
  int decided = 0;
  for (int round = 0; round < 200000; ++round) {
    const double tolerance = tolerances[static_cast<std::size_t>(round) % std::size(tolerances)];
    const double expected = anyDouble();
    // Half of the pairs close to each other, so that both sides are met.
    double found = anyDouble();
    if (round % 2 == 0) {
      const double spread = std::ldexp(1.0, std::uniform_int_distribution<int>(-60, 4)(random));
      found = expected * (1 + (random() % 2 == 0 ? spread : -spread));
      if (!std::isfinite(found)) continue;
    }
    const long double e = expected;
    const long double f = found;
    const long double difference = std::fabs(f - e);
    const long double bound = tolerance * std::fmax(1.0L, std::fabs(e));
    const long double slack =
        8 * std::numeric_limits<double>::epsilon() * (std::fmax(std::fabs(e), std::fabs(f)) + bound);
    SCOPED_TRACE(text(expected, " ", found, " ", tolerance).view());
    if (difference <= bound) {
      ASSERT_TRUE(realsAgree(expected, found, tolerance));
      ++decided;
    } else if (difference > bound + slack) {
      ASSERT_FALSE(realsAgree(expected, found, tolerance));
      ++decided;
    }
  }
  EXPECT_GT(decided, 190000);
}

// Decimal values as a setter writes them: m * 10^-scale, read back as the
// nearest doubles.
double decimal(std::int64_t mantissa, int scale) {
  const std::string written = std::to_string(mantissa) + "e-" + std::to_string(scale);
  return std::strtod(written.c_str(), nullptr);
}

TEST(RealsAgreeTest, TheBoundaryHoldsOverManyDecimalPairs) {
  std::mt19937_64 random(20261224);
  int checked = 0;
  for (int digits = 3; digits <= 9; ++digits) {       // the tolerance, 10^-digits
    for (int scale = digits; scale <= digits + 3; ++scale) {  // the values' decimal places
      std::int64_t unit = 1;
      for (int i = digits; i < scale; ++i) unit *= 10;  // the tolerance in units of 10^-scale
      const double tolerance = decimal(1, digits);
      for (int round = 0; round < 300; ++round) {
        // Up to 1 in magnitude, so that the bound is the tolerance itself.
        std::int64_t span = 1;
        for (int i = 0; i < scale; ++i) span *= 10;
        const auto mantissa = static_cast<std::int64_t>(random() % static_cast<std::uint64_t>(2 * span + 1)) - span;
        const std::int64_t away = round % 2 == 0 ? unit : -unit;
        const double expected = decimal(mantissa, scale);
        if (std::fabs(expected) > 1) continue;
        SCOPED_TRACE(std::to_string(mantissa) + "e-" + std::to_string(scale) + ", tolerance 1e-" +
                     std::to_string(digits));
        ASSERT_TRUE(realsAgree(expected, decimal(mantissa + away, scale), tolerance));
        // One more unit of the next decimal place is beyond it.
        ASSERT_FALSE(realsAgree(expected, decimal((mantissa + away) * 10 + (away > 0 ? 1 : -1), scale + 1),
                                tolerance));
        ++checked;
      }
    }
  }
  EXPECT_GT(checked, 8000);
}

// Beyond 1 the bound is relative: e * (1 + 10^-digits), written exactly.
TEST(RealsAgreeTest, TheRelativeBoundaryHoldsOverManyDecimalPairs) {
  std::mt19937_64 random(42);
  for (int digits = 3; digits <= 8; ++digits) {
    const double tolerance = decimal(1, digits);
    std::int64_t ten = 1;
    for (int i = 0; i < digits; ++i) ten *= 10;
    for (int round = 0; round < 1000; ++round) {
      // e = m / 100 with |e| up to 10^5; e * 10^-digits is then exact at
      // scale digits + 2.
      const auto m = static_cast<std::int64_t>(random() % 10000000) + 101;
      const std::int64_t sign = round % 2 == 0 ? 1 : -1;
      const std::int64_t scaled = sign * m * ten;  // e at scale digits + 2
      const std::int64_t away = round % 4 < 2 ? m : -m;
      const double expected = decimal(scaled, digits + 2);
      SCOPED_TRACE(std::to_string(scaled) + "e-" + std::to_string(digits + 2));
      ASSERT_TRUE(realsAgree(expected, decimal(scaled + sign * away, digits + 2), tolerance));
      ASSERT_FALSE(realsAgree(expected, decimal((scaled + sign * away) * 1000 + sign * (away > 0 ? 1 : -1) * m,
                                                digits + 5),
                              tolerance));
    }
  }
}

}  // namespace
}  // namespace checklib
