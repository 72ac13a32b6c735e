/*
 * Checks the real-number scanner against a reference model in three settings: on a whole word, on
 * the front of a longer buffer, and through an input stream fed in chunks. A fixed list of edge
 * cases and seeded random words supply the input, and values are compared bit for bit. The
 * whole-word tests use both syntaxes, while the prefix and stream tests use CheckerReals alone.
 */
#include "checklib/reading/real_scan.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "checklib/checklib.h"
#include "checklib/reading/input_stream_internal.h"
#include "platform/platform_internal.h"
#include "tests/support/fake_platform.h"
#include "tests/support/hex.h"
#include "tests/support/scan_models.h"

namespace checklib::tokens {
namespace {

constexpr RealSyntax Syntaxes[] = {CheckerReals, StrictReals};

// Words at the edges of the form and of the one-pass conversion: signs,
// points, exponents, leading and trailing zeros, mantissas at 2^53 and at 19
// digits, powers at 22, values beyond a double both ways.
const std::string_view chosenWords[] = {
    "",
    "-",
    ".",
    "0",
    "-0",
    "00",
    "-00",
    "0.0",
    "-0.0",
    "-0.000",
    "00.5",
    "-00.5",
    "0.5",
    ".5",
    "5.",
    "-.5",
    "1..2",
    "1.2.3",
    "+1",
    "--1",
    "1-",
    "1e",
    "1e+",
    "1e-",
    "1E5",
    "1e5",
    "1e+5",
    "1e-5",
    "-1e-5",
    "1e5.5",
    "1ee5",
    "1e--5",
    "0e0",
    "-0e0",
    "-0e-0",
    "0e400",
    "-0.0e-400",
    "1e22",
    "1e23",
    "-1e22",
    "1e-22",
    "1e-23",
    "123456.789012",
    "-123456.7890120",
    "9007199254740992",
    "9007199254740993",
    "9007199254740992.0",
    "900719925474099.3",
    "1234567890123456789",
    "12345678901234567890",
    "0.1234567890123456789",
    "0.12345678901234567890",
    "0.00000000000000000000001",
    "0.000000000000000000000001e22",
    "99999999999999999999e-20",
    "1.7976931348623157e308",
    "1.7976931348623159e308",
    "1e308",
    "1e309",
    "-1e309",
    "2.2250738585072014e-308",
    "4.9406564584124654e-324",
    "2.4703282292062327e-324",
    "2.4703282292062328e-324",
    "1e-400",
    "-1e-400",
    "1e99999999999999999999",
    "1e-99999999999999999999",
    "0.00001e-99999999999999999999",
    "0x10",
    "inf",
    "nan",
    "1,5",
    "1 5",
    "12345678",
    "123456789",
    "1234567.12345678",
    "12345678.12345678",
    "0.00000000",
    "-0.00000001",
    "7.0e-10",
    "7.0E+10",
    "1.00000000000000000000000000001",
};

// The hex form makes bytes such as a NUL or a carriage return visible in a failure trace.
std::string describe(std::string_view word) {
  std::string shown(1, '"');
  shown.append(word).append("\" ").append(fake::hex(word));
  return shown;
}

// The ASSERT leaves only this helper, not the test that called it, so long loops must ask
// HasFailure() themselves.
void expectSameReal(const ScannedReal& model, const ScannedReal& found, std::string_view word) {
  SCOPED_TRACE(describe(word));
  ASSERT_EQ(model.valid, found.valid);
  if (!model.valid) return;
  EXPECT_EQ(model.decimals, found.decimals);
  EXPECT_EQ(model.overflow, found.overflow);
  // Comparing bits tells -0.0 from 0.0, which == treats as equal, and catches an error in the last
  // place of the mantissa.
  EXPECT_EQ(std::bit_cast<std::uint64_t>(model.value), std::bit_cast<std::uint64_t>(found.value))
      << model.value << " against " << found.value;
}

// Random words: mostly reals of every length and power, around the bounds
// of the conversion, with a byte changed now and then; some plain noise.
class RandomWords {
 public:
  std::string next() {
    std::string word = pick(4) == 0 ? noise() : real();
    // The alphabet has 17 characters, so pick(17) never reaches its closing NUL. A space put here
    // can split the word in two for the prefix test.
    if (!word.empty() && pick(8) == 0) word[pick(word.size())] = "0123456789.-+eEx "[pick(17)];
    return word;
  }

 private:
  // Gives 0 to n - 1. n must be at least 1, as 0 would wrap to the largest size_t; hence the check
  // for an empty word in next().
  std::size_t pick(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random_); }
  std::string digits(std::size_t most) {
    std::string run;
    for (std::size_t n = pick(most + 1); n != 0; --n) run += static_cast<char>('0' + pick(10));
    return run;
  }
  // Each part is optional and digits() may return nothing, so bare forms such as "-", "." or "e5"
  // come out too, and the model decides whether they are valid. Up to 24 zeros after the point
  // push the significant digits far down without an exponent.
  std::string real() {
    std::string word = pick(2) == 0 ? "-" : "";
    if (pick(4) == 0) word += std::string(pick(4), '0');
    if (pick(3) == 0) word += '1';
    word += digits(pick(2) == 0 ? 20 : 10);
    if (pick(3) != 0) {
      word += '.';
      if (pick(3) == 0) word.append(pick(25), '0');
      word += digits(20);
    }
    if (pick(3) == 0) {
      word += "eE"[pick(2)];
      // A draw of 2 writes no sign, so "e5", "e+5" and "e-5" all occur.
      if (const std::size_t sign = pick(3); sign != 2) word += "+-"[sign];
      word += std::to_string(pick(3) == 0 ? pick(400) : pick(30));
    }
    return word;
  }
  std::string noise() {
    std::string word;
    for (std::size_t n = pick(12); n != 0; --n) word += "0123456789.-+eE"[pick(15)];
    return word;
  }

  // The fixed seed makes a failing run repeatable; each test builds its own generator and so
  // starts from the same sequence.
  std::mt19937_64 random_{20270104};
};

TEST(RealScanTest, ReadsChosenWordsAsTheModelDoes) {
  for (const RealSyntax& syntax : Syntaxes) {
    for (std::string_view word : chosenWords)
      expectSameReal(models::scanReal(word, syntax), scanReal(word, syntax), word);
  }
}

TEST(RealScanTest, ReadsRandomWordsAsTheModelDoes) {
  RandomWords words;
  for (int i = 0; i < 200000; ++i) {
    const std::string word = words.next();
    for (const RealSyntax& syntax : Syntaxes)
      expectSameReal(models::scanReal(word, syntax), scanReal(word, syntax), word);
    // Stops at the first bad word instead of reporting up to 200000 of them.
    if (HasFailure()) return;
  }
}

// The prefix scan as a stream uses it: where it finds a whole real with a
// blank after it, the model reads that word so; where the word before the
// first blank is one the model takes, the scan finds all of it.
void expectPrefixAgrees(std::string_view word, char after) {
  std::vector<std::uint8_t> bytes(word.begin(), word.end());
  bytes.push_back(static_cast<std::uint8_t>(after));
  bytes.push_back(0);  // the buffer's sentinel, when `after` is data
  // The scan gets a pointer and no length, so the buffer must extend past the sentinel. The 0xFF
  // filler is neither a digit nor a blank.
  bytes.resize(bytes.size() + RealPrefixRoom + 8, 0xFF);
  const RealPrefix prefix = scanCheckerRealPrefix(bytes.data());
  const std::string_view data(reinterpret_cast<const char*>(bytes.data()), word.size() + 1);
  // Without a blank, find_first_of gives npos and the whole of data is taken, so equal sizes below
  // mean that no blank was found. For "1 5" followed by 'x' the result is "1".
  const std::string_view untilBlank = data.substr(0, data.find_first_of(" \t\r\n"));
  SCOPED_TRACE(describe(data));
  const ScannedReal model = models::scanReal(untilBlank, CheckerReals);
  if (prefix.whole && untilBlank.size() == prefix.length) expectSameReal(model, prefix.real, untilBlank);
  // Only a word with a blank after it must be found whole. "12" followed by '5' becomes "125" with
  // no blank, so nothing is demanded of the scan here.
  if (model.valid && untilBlank.size() < data.size()) {
    EXPECT_TRUE(prefix.whole);
    EXPECT_EQ(untilBlank.size(), prefix.length);
  }
}

TEST(RealScanTest, PrefixEndsWhereTheModelsWordEnds) {
  RandomWords words;
  // The first four end a word; the others are data that join it, and some, such as '5', can
  // lengthen a real.
  for (const char after : {' ', '\n', '\r', '\t', '\0', 'x', '5', '.', 'e', '-'}) {
    for (std::string_view word : chosenWords) expectPrefixAgrees(word, after);
    for (int i = 0; i < 20000; ++i) expectPrefixAgrees(words.next(), after);
    if (HasFailure()) return;
  }
}

// The stream's reals at every buffer edge: each read as the model reads its
// word, whether it lies whole in the buffer or is cut by the edge.
TEST(RealScanTest, StreamReadsRealsAsTheModelAtEveryChunking) {
  fake::FakePlatform fake;
  platform::installPlatform(fake);
  RandomWords words;
  std::string data;
  std::vector<std::string> taken;
  for (std::string_view word : chosenWords) {
    const ScannedReal model = models::scanReal(word, CheckerReals);
    // The stream test compares values alone, so only words that the model reads without overflow
    // are kept.
    if (model.valid && !model.overflow) taken.emplace_back(word);
  }
  while (taken.size() < 3000) {
    std::string word = words.next();
    const ScannedReal model = models::scanReal(word, CheckerReals);
    if (model.valid && !model.overflow) taken.push_back(std::move(word));
  }
  // The two cycles of 4 and 5 give 20 separator patterns: word 0 is followed by a space and
  // "\r\n", word 3 by a lone '\r'. The last word has a blank after it as well.
  for (std::size_t i = 0; i < taken.size(); ++i)
    data += taken[i] + (" \n\t\r"[i % 4]) + (i % 5 == 0 ? "\r\n" : "");
  constexpr double Largest = std::numeric_limits<double>::max();
  // Small chunks cut words at many different places, with sizes on both sides of 8 and 16.
  for (const std::size_t chunk : {1U, 2U, 3U, 5U, 7U, 8U, 9U, 15U, 16U, 17U, 31U, 4096U}) {
    SCOPED_TRACE("chunk " + std::to_string(chunk));
    fake.addFile("reals.txt", data);
    fake.setChunkSize(chunk);
    InputStream stream;
    stream.open("reals.txt", StreamRole::Output);
    for (const std::string& word : taken) {
      const ScannedReal model = models::scanReal(word, CheckerReals);
      // Words are read in sequence, so one misread could put all later ones out of step; the
      // ASSERT ends the test there.
      ASSERT_EQ(std::bit_cast<std::uint64_t>(model.value),
                std::bit_cast<std::uint64_t>(stream.readReal(-Largest, Largest)))
          << describe(word);
    }
    // Only the last separator may remain, which shows that the stream holds no more words than
    // were written.
    EXPECT_TRUE(stream.seekEnd());
    StreamInternals::reset(stream);
  }
  EXPECT_EQ("", fake.protocolErrors());
}

}  // namespace
}  // namespace checklib::tokens
