#include "checklib/validator.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "checklib/validator/validator_internal.h"
#include "platform/platform_internal.h"
#if !defined(_WIN32)
#include "tests/support/data_size.h"
#endif
#include "tests/support/fake_platform.h"
#include "tests/support/hex.h"
#include "tests/support/run_to_exit.h"
#include "tests/support/validator_cases.h"

namespace checklib {
namespace {

// Small ones put every number and separator across chunk edges; 65536 is
// the reader's own buffer.
constexpr std::size_t ChunkSizes[] = {1, 2, 3, 7, 4096, 65536};

constexpr std::int64_t Min64 = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t Max64 = std::numeric_limits<std::int64_t>::max();

using Format = void (*)(Validator&);

struct Report {
  int exitCode;
  std::string console;
};

// Runs `format` over `data`, given as standard input, in the classic
// protocol, the data handed out `chunk` bytes at a time.
Report validate(const std::string& data, Format format, std::size_t chunk = 4096) {
  fake::FakePlatform fake;
  fake.setStandardInput(data);
  fake.setChunkSize(chunk);
  const fake::Outcome outcome = fake::runToExit(fake, [&] { format(startValidatorOnPlatform()); });
  EXPECT_EQ("", outcome.protocolErrors);
  return {outcome.exitCode, outcome.console};
}

std::string valid(std::string_view comment = "valid") { return "<10>ok <7><7>" + std::string(comment) + " <7>\n<7>"; }
std::string invalid(std::string_view message) { return "<tone><12>FAIL <7><7>" + std::string(message) + " <7>\n"; }
// The validator's own fault: the same line, its message marked, and exit 5.
std::string fault(std::string_view message) { return invalid("validator error: " + std::string(message)); }

// T, then T lines "a b" with |a|, |b| <= 10^9: the A+B format, as the
// example validator reads it.
void pairs(Validator& in) {
  const std::int64_t count = in.readInt(1, 100000);
  in.readLineEnd();
  for (std::int64_t i = 0; i < count; ++i) {
    in.readInt(-1000000000, 1000000000);
    in.readSpace();
    in.readInt(-1000000000, 1000000000);
    in.readLineEnd();
  }
  in.readEnd();
}

using Case = fake::ValidatorCase;

void expectCases(const Case* begin, const Case* end, Format format) {
  for (const Case* c = begin; c != end; ++c) {
    for (std::size_t chunk : ChunkSizes) {
      SCOPED_TRACE(std::string(c->name) + ", chunk " + std::to_string(chunk) + ": " + fake::hex(c->data));
      const Report report = validate(std::string(c->data), format, chunk);
      if (c->message.empty()) {
        EXPECT_EQ(0, report.exitCode);
        EXPECT_EQ(valid(), report.console);
      } else {
        EXPECT_EQ(3, report.exitCode);
        EXPECT_EQ(invalid(c->message), report.console);
      }
    }
  }
}

template <std::size_t N>
void expectCases(const Case (&cases)[N], Format format) {
  expectCases(cases, cases + N, format);
}

// --- The strict format, separators and line ends -----------------------------

TEST(ValidatorTest, SeparatorAndLineEndMistakesAtTheStartMiddleAndEnd) { expectCases(fake::AplusBCases, pairs); }

// --- Integers ------------------------------------------------------------------

void oneInt64(Validator& in) {
  in.readInt(Min64, Max64);
  in.readLineEnd();
  in.readEnd();
}

void oneSmall(Validator& in) {
  in.readInt(1, 100000);
  in.readLineEnd();
  in.readEnd();
}

TEST(ValidatorTest, IntegerFormAndInt64Boundaries) {
  const Case cases[] = {
      {"zero", "0\n", ""},
      {"max", "9223372036854775807\n", ""},
      {"min", "-9223372036854775808\n", ""},
      {"16 digits", "1234567890123456\n", ""},
      {"17 digits", "-12345678901234567\n", ""},
            // An integer's form beyond int64 is a value out of range; a form that
      // is an integer's but for one rule says which.
      {"past max", "9223372036854775808\n",
       "line 1, column 1: integer 9223372036854775808 is out of range [-9223372036854775808, 9223372036854775807]"},
      {"past min", "-9223372036854775809\n",
       "line 1, column 1: integer -9223372036854775809 is out of range [-9223372036854775808, 9223372036854775807]"},
      {"20 digits", "10000000000000000000\n",
       "line 1, column 1: integer 10000000000000000000 is out of range [-9223372036854775808, 9223372036854775807]"},
      {"40 digits", "1234567890123456789012345678901234567890\n",
       "line 1, column 1: integer 12345678901234567890123456789012... is out of range [-9223372036854775808, "
       "9223372036854775807]"},
      {"40 letters", "1234567890123456789012345678901234567890x\n",
       R"(line 1, column 1: expected an integer, found "12345678901234567890123456789012"...)"},
      {"leading zero", "01\n", R"(line 1, column 1: expected an integer, found "01" (leading zero))"},
      {"leading zeros, negative", "-007\n", R"(line 1, column 1: expected an integer, found "-007" (leading zero))"},
      {"zeros", "00\n", R"(line 1, column 1: expected an integer, found "00" (leading zero))"},
      {"minus zero", "-0\n", R"(line 1, column 1: expected an integer, found "-0" (negative zero))"},
      {"minus zeros", "-00\n", R"(line 1, column 1: expected an integer, found "-00" (negative zero))"},
      {"plus", "+5\n", R"(line 1, column 1: expected an integer, found "+5" (plus sign))"},
      {"plus zero", "+0\n", R"(line 1, column 1: expected an integer, found "+0" (plus sign))"},
      {"plus alone", "+\n", R"(line 1, column 1: expected an integer, found "+")"},
      {"minus alone", "-\n", R"(line 1, column 1: expected an integer, found "-")"},
      {"letters after", "12x\n", R"(line 1, column 1: expected an integer, found "12x")"},
      {"a point", "1.0\n", R"(line 1, column 1: expected an integer, found "1.0")"},
      {"quote and backslash", "1\"\\\n", R"(line 1, column 1: expected an integer, found "1\"\\")"},
      {"UTF-8 digit", "\xEF\xBC\x91\n", R"(line 1, column 1: expected an integer, found "\xEF")"},
      {"DEL", "\x7F\n", R"(line 1, column 1: expected an integer, found "\x7F")"},
      {"a NUL after", std::string_view("5\0\n", 3), R"(line 1, column 2: expected a line end, found "\x00")"},
  };
  expectCases(cases, oneInt64);
  const Case ranges[] = {
      {"the lowest", "1\n", ""},
      {"the highest", "100000\n", ""},
      {"below", "0\n", "line 1, column 1: integer 0 is out of range [1, 100000]"},
      {"above", "100001\n", "line 1, column 1: integer 100001 is out of range [1, 100000]"},
      {"negative", "-5\n", "line 1, column 1: integer -5 is out of range [1, 100000]"},
      {"far out", "9223372036854775807\n", "line 1, column 1: integer 9223372036854775807 is out of range [1, 100000]"},
  };
  expectCases(ranges, oneSmall);
}

// The values are compared at once: a run ends here by a jump past every
// frame, and no vector may be alive in one.
void intsOnALine(Validator& in) {
  static const std::vector<std::int64_t> expected = {-10, 0, 10};
  if (in.readInts(3, -10, 10) != expected) in.fail("wrong values");
  in.readLineEnd();
  in.readEnd();
}

TEST(ValidatorTest, ReadIntsTakesNumbersSeparatedBySingleSpaces) {
  const Case cases[] = {
      {"three", "-10 0 10\n", ""},
      {"two", "-10 0\n", "too few integers on line 1: expected 3, found 2"},
      {"one and a space", "-10 \n", "too few integers on line 1: expected 3, found 1"},
      {"none", "\n", "too few integers on line 1: expected 3, found 0"},
      {"two at the end of data", "-10 0", "too few integers on line 1: expected 3, found 2"},
      {"no line at the end of data", "", "line 1, column 1: expected an integer, found the end of data"},
      {"a tab", "-10\t0 10\n", R"(line 1, column 4: expected a space, found "\t")"},
      {"four", "-10 0 10 1\n", R"(line 1, column 9: expected a line end, found " ")"},
      {"leading space", " -10 0 10\n", R"(line 1, column 1: expected an integer, found " ")"},
      {"two spaces", "-10  0 10\n", R"(line 1, column 5: expected an integer, found " ")"},
      {"out of range", "-10 0 11\n", "line 1, column 7: integer 11 is out of range [-10, 10]"},
  };
  expectCases(cases, intsOnALine);
  const Report none = validate("\n", [](Validator& in) {
    if (!in.readInts(0, 1, 2).empty()) in.fail("not empty");
    in.readLineEnd();
    in.readEnd();
  });
  EXPECT_EQ(valid(), none.console);
}

void namedIntsOnALine(Validator& in) {
  static const std::vector<std::int64_t> expected = {-10, 0, 10};
  if (in.readInts(3, -10, 10, "a") != expected) in.fail("wrong values");
  in.readLineEnd();
  in.readEnd();
}

TEST(ValidatorTest, NamedReadIntsSaysWhichNumberIsOutOfRange) {
  const Case cases[] = {
      {"three", "-10 0 10\n", ""},
      // Counted from 1: a[1] is the first.
      {"first", "-11 0 10\n", "line 1, column 1: a[1] = -11 is out of range [-10, 10]"},
      {"last", "-10 0 11\n", "line 1, column 7: a[3] = 11 is out of range [-10, 10]"},
      {"beyond the range", "-10 0 10000000000\n",
       "line 1, column 7: a[3] = 10000000000 is out of range [-10, 10]"},
      {"beyond int64", "-10 0 10000000000000000000\n",
       "line 1, column 7: a[3] = 10000000000000000000 is out of range [-10, 10]"},
      {"malformed", "-10 0 +1\n", R"(line 1, column 7: expected an integer a[3], found "+1" (plus sign))"},
      {"too few", "-10 0\n", "too few integers on line 1: expected 3, found 2"},
      {"two spaces", "-10  0 10\n", R"(line 1, column 5: expected an integer a[2], found " ")"},
  };
  expectCases(cases, namedIntsOnALine);
}

TEST(ValidatorTest, ACountOrARangeThatCannotBeIsTheValidatorsFault) {
  struct Fault {
    std::string_view name;
    Format format;
    std::string_view message;
  };
  const Fault faults[] = {
      {"negative count", [](Validator& in) { in.readInts(-1, 1, 2); }, "readInts: negative count -1"},
      {"negative count, named", [](Validator& in) { in.readInts(-5, 1, 2, "a"); },
       "readInts: negative count -5"},
      {"empty range", [](Validator& in) { in.readInts(1, 2, 1); }, "readInts: empty range [2, 1]"},
      {"empty range, named", [](Validator& in) { in.readInts(1, 2, 1, "a"); }, "readInts: empty range [2, 1]"},
      {"empty range of one", [](Validator& in) { in.readInt(5, 1); }, "readInt: empty range [5, 1]"},
      {"empty range of one, named", [](Validator& in) { in.readInt(5, 1, "n"); }, "readInt: empty range [5, 1]"},
  };
  for (const Fault& f : faults) {
    const Report report = validate("1\n", f.format);
    EXPECT_EQ(5, report.exitCode) << f.name;
    EXPECT_EQ(fault(f.message), report.console) << f.name;
  }
}

// Numbers on every side of the reader's own buffer edge, with chunks that
// end there and chunks that do not.
TEST(ValidatorTest, IntegersAcrossTheBufferEdge) {
  for (std::size_t before = 65536 - 22; before <= 65536 + 1; ++before) {
    std::string data(before - 1, 'a');
    data += "\n-9223372036854775808 123 9223372036854775807\n";
    for (std::size_t chunk : {std::size_t{65536}, std::size_t{1000}}) {
      SCOPED_TRACE("number at " + std::to_string(before) + ", chunk " + std::to_string(chunk));
      const Report report = validate(data, [](Validator& in) {
        in.readWord(70000);
        in.readLineEnd();
        static const std::vector<std::int64_t> expected = {Min64, 123, Max64};
        if (in.readInts(3, Min64, Max64) != expected) in.fail("wrong values");
        in.readLineEnd();
        in.readEnd();
      }, chunk);
      EXPECT_EQ(valid(), report.console);
    }
  }
}

// --- Reals -------------------------------------------------------------------

void oneReal(Validator& in) {
  in.readReal(-1000, 1000);
  in.readLineEnd();
  in.readEnd();
}

void fixedReal(Validator& in) {
  in.readReal(0, 1, 2, 3);
  in.readLineEnd();
  in.readEnd();
}

TEST(ValidatorTest, RealFormRangeAndDigitsAfterThePoint) {
  const std::string huge = "1" + std::string(400, '0') + "\n";
  const std::string tiny = "0." + std::string(400, '0') + "1\n";
  const Case cases[] = {
      {"integer", "5\n", ""},
      {"fraction", "-0.5\n", ""},
      {"zero", "0\n", ""},
      {"zero point zero", "0.0\n", ""},
      {"limit", "-1000\n", ""},
      {"limit with zeros", "1000.000000000000000000000000000000000000000\n", ""},
      {"many digits", "3.14159265358979323846264338327950288419716939937510\n", ""},
      {"tiny", tiny, ""},
      {"exponent", "1e5\n", R"(line 1, column 1: expected a real number, found "1e5")"},
      {"leading zero", "05.5\n", R"(line 1, column 1: expected a real number, found "05.5" (leading zero))"},
      {"leading zeros, negative", "-00.5\n", R"(line 1, column 1: expected a real number, found "-00.5" (leading zero))"},
      {"point first", ".5\n", R"(line 1, column 1: expected a real number, found ".5")"},
      {"point last", "5.\n", R"(line 1, column 1: expected a real number, found "5.")"},
      {"minus zero", "-0\n", R"(line 1, column 1: expected a real number, found "-0" (negative zero))"},
      {"minus zero point zero", "-0.000\n",
       R"(line 1, column 1: expected a real number, found "-0.000" (negative zero))"},
      {"plus", "+1.5\n", R"(line 1, column 1: expected a real number, found "+1.5" (plus sign))"},
      {"plus and a leading zero", "+01.5\n", R"(line 1, column 1: expected a real number, found "+01.5" (plus sign))"},
      {"plus and minus", "+-1.5\n", R"(line 1, column 1: expected a real number, found "+-1.5")"},
      {"comma", "1,5\n", R"(line 1, column 1: expected a real number, found "1,5")"},
      {"nan", "nan\n", R"(line 1, column 1: expected a real number, found "nan")"},
      {"nothing", "\n", R"(line 1, column 1: expected a real number, found "\n")"},
      {"above", "1000.0001\n", "line 1, column 1: real number 1000.0001 is out of range [-1000, 1000]"},
      {"below", "-1000.5\n", "line 1, column 1: real number -1000.5 is out of range [-1000, 1000]"},
      {"beyond a double", huge,
       "line 1, column 1: real number 10000000000000000000000000000000... is out of range [-1000, 1000]"},
  };
  expectCases(cases, oneReal);
  const Case decimals[] = {
      {"two", "0.25\n", ""},
      {"three", "0.125\n", ""},
      {"one", "0.5\n", R"(line 1, column 1: expected 2 to 3 digits after the point, found "0.5")"},
      {"none", "1\n", R"(line 1, column 1: expected 2 to 3 digits after the point, found "1")"},
      {"four", "0.1250\n", R"(line 1, column 1: expected 2 to 3 digits after the point, found "0.1250")"},
      {"range after digits", "1.50\n", "line 1, column 1: real number 1.50 is out of range [0, 1]"},
  };
  expectCases(decimals, fixedReal);
  const Report exact = validate("7.5\n", [](Validator& in) {
    in.readReal(0, 10, 2, 2);
    in.readEnd();
  });
  EXPECT_EQ(invalid(R"(line 1, column 1: expected 2 digits after the point, found "7.5")"), exact.console);
  const Report one = validate("7.55\n", [](Validator& in) {
    in.readReal(0, 10, 1, 1);
    in.readEnd();
  });
  EXPECT_EQ(invalid(R"(line 1, column 1: expected 1 digit after the point, found "7.55")"), one.console);
}

TEST(ValidatorTest, ReadRealReturnsTheNearestDouble) {
  const Report report = validate("-0.1 2.5 123456.789\n", [](Validator& in) {
    const double a = in.readReal(-1, 1);
    in.readSpace();
    const double b = in.readReal(0, 10, 1, 1);
    in.readSpace();
    const double c = in.readReal(0, 1e6);
    in.readLineEnd();
    if (a != -0.1 || b != 2.5 || c != 123456.789) in.fail("wrong values");
    in.readEnd();
  });
  EXPECT_EQ(valid(), report.console);
}

// --- Words -------------------------------------------------------------------

TEST(ValidatorTest, WordsAreRunsOfPrintableBytesUpToTheLimit) {
  const Case cases[] = {
      {"one byte", "a\n", ""},
      {"the limit", "abcde\n", ""},
      {"every printable byte", "!~\"\\\n", ""},
      {"too long", "abcdef\n", "line 1, column 1: word longer than 5 bytes"},
      {"empty", "\n", R"(line 1, column 1: expected a word, found "\n")"},
      {"nothing", "", "line 1, column 1: expected a word, found the end of data"},
      {"a space inside", "ab cd\n", R"(line 1, column 3: expected a line end, found " ")"},
      {"a high byte inside", "ab\xC3\xA9\n", R"(line 1, column 3: expected a line end, found "\xC3")"},
      {"a control inside", "ab\x01\n", R"(line 1, column 3: expected a line end, found "\x01")"},
  };
  expectCases(cases, [](Validator& in) {
    in.readWord(5);
    in.readLineEnd();
    in.readEnd();
  });
}

TEST(ValidatorTest, AWordOfACharSetNamesTheFirstByteOutsideIt) {
  const Case cases[] = {
      {"letters and digits", "ab_9\n", ""},
      {"a byte outside", "ab#c\n", R"(line 1, column 3: "#" is not allowed in word "ab#c")"},
      {"the first byte", "Abc\n", R"(line 1, column 1: "A" is not allowed in word "Abc")"},
      {"the last byte", "abc-\n", R"(line 1, column 4: "-" is not allowed in word "abc-")"},
      {"a quote", "a\"b\n", R"(line 1, column 2: "\"" is not allowed in word "a\"b")"},
      {"too long first", "abcdef#\n", "line 1, column 1: word longer than 5 bytes"},
      {"empty", "\n", R"(line 1, column 1: expected a word, found "\n")"},
  };
  expectCases(cases, [](Validator& in) {
    in.readWord(5, CharSet("a-z0-9_"));
    in.readLineEnd();
    in.readEnd();
  });
  const Case named[] = {
      {"valid", "x1 y\n", ""},
      {"outside", "x1 Y\n", R"(line 1, column 4: "Y" is not allowed in second = "Y")"},
      {"too long", "x1 yyyyyy\n", "line 1, column 4: second is longer than 5 bytes"},
      {"missing", "x1 \n", R"(line 1, column 4: expected a word second, found "\n")"},
      {"at the end of data", "x1\n", R"(line 1, column 3: expected a space, found "\n")"},
  };
  expectCases(named, [](Validator& in) {
    in.readWord(5, "first");
    in.readSpace();
    in.readWord(5, CharSet("a-z"), "second");
    in.readLineEnd();
    in.readEnd();
  });
}

TEST(ValidatorTest, ReadLineTakesTheLineAndItsLineEnd) {
  const Case cases[] = {
      {"a line", "Hello, world!\n5\n", ""},
      {"an empty line", "\n5\n", ""},
      {"the limit", "abcdefghijklmnopqrst\n5\n", ""},
      {"too long", "abcdefghijklmnopqrstu\n5\n", "line 1, column 1: line longer than 20 bytes"},
      {"a tab", "a\tb\n5\n", R"(line 1, column 2: "\t" is not allowed in line "a\tb")"},
      {"a CR", "ab\r\n5\n", R"(line 1, column 3: "\r" is not allowed in line "ab\r")"},
      {"a NUL", std::string_view("a\0\n5\n", 5), R"(line 1, column 2: "\x00" is not allowed in line "a\x00")"},
      {"a high byte", "caf\xC3\xA9\n5\n", R"(line 1, column 4: "\xC3" is not allowed in line "caf\xC3\xA9")"},
      {"no line end", "abc", "line 1, column 4: expected a line end, found the end of data"},
      {"nothing", "", "line 1, column 1: expected a line end, found the end of data"},
  };
  expectCases(cases, [](Validator& in) {
    in.readLine(20);
    in.readInt(5, 5);
    in.readLineEnd();
    in.readEnd();
  });
  const Case named[] = {
      {"valid", "ab ba\n", ""},
      {"outside", "ab-ba\n", R"(line 1, column 3: "-" is not allowed in title = "ab-ba")"},
      {"too long", "ab ba ab\n", "line 1, column 1: title is longer than 5 bytes"},
  };
  expectCases(named, [](Validator& in) {
    in.readLine(5, CharSet("a-z "), "title");
    in.readEnd();
  });
}

// The line comes back whole wherever the buffer's edge falls, its LF too.
TEST(ValidatorTest, LinesAtTheBufferEdges) {
  static std::string line;
  for (std::size_t length : {std::size_t{65534}, std::size_t{65535}, std::size_t{65536}, std::size_t{100000}}) {
    line = std::string(length, 'x');
    line[length / 2] = ' ';
    for (std::size_t chunk : {std::size_t{65536}, std::size_t{4096}}) {
      SCOPED_TRACE("line of " + std::to_string(length) + ", chunk " + std::to_string(chunk));
      const Report report = validate(line + "\nabc\n", [](Validator& in) {
        if (in.readLine(200000) != line) in.fail("the line changed");
        if (in.line() != 2 || in.column() != 1) in.fail("wrong position");
        if (in.readLine(3, CharSet("a-c")) != "abc") in.fail("the second line changed");
        in.readEnd();
      }, chunk);
      EXPECT_EQ(valid(), report.console);
    }
  }
}

TEST(ValidatorTest, NamedReadsNameTheirValue) {
  const Case cases[] = {
      {"valid", "5 0.5\n", ""},
      {"integer out of range", "0 0.5\n", "line 1, column 1: n = 0 is out of range [1, 10]"},
      {"integer beyond int64", "-99999999999999999999 0.5\n",
       "line 1, column 1: n = -99999999999999999999 is out of range [1, 10]"},
      {"integer malformed", "5x 0.5\n", R"(line 1, column 1: expected an integer n, found "5x")"},
      {"integer with a reason", "05 0.5\n", R"(line 1, column 1: expected an integer n, found "05" (leading zero))"},
      {"no integer", " 0.5\n", R"(line 1, column 1: expected an integer n, found " ")"},
      {"real out of range", "5 1.5\n", "line 1, column 3: p = 1.5 is out of range [0, 1]"},
      {"real malformed", "5 .5\n", R"(line 1, column 3: expected a real number p, found ".5")"},
      {"real with a reason", "5 -0.0\n", R"(line 1, column 3: expected a real number p, found "-0.0" (negative zero))"},
      {"real at the end of data", "5 ", "line 1, column 3: expected a real number p, found the end of data"},
  };
  expectCases(cases, [](Validator& in) {
    in.readInt(1, 10, "n");
    in.readSpace();
    in.readReal(0, 1, "p");
    in.readLineEnd();
    in.readEnd();
  });
  const Case decimals[] = {
      {"valid", "0.25\n", ""},
      {"out of range", "1.25\n", "line 1, column 1: p = 1.25 is out of range [0, 1]"},
  };
  expectCases(decimals, [](Validator& in) {
    in.readReal(0, 1, 2, 2, "p");
    in.readLineEnd();
    in.readEnd();
  });
}

// A test that ends just after a line end ends after that line, not on the
// next one.
TEST(ValidatorTest, TheEndOfDataIsAfterTheLastLine) {
  const Case cases[] = {
      {"two lines", "5\n6\n", ""},
      {"one line", "5\n", "after line 1: expected an integer, found the end of data"},
      {"within the line", "5\n6", "line 2, column 2: expected a line end, found the end of data"},
      {"empty", "", "line 1, column 1: expected an integer, found the end of data"},
      {"a blank line", "5\n\n", R"(line 2, column 1: expected an integer, found "\n")"},
  };
  expectCases(cases, [](Validator& in) {
    in.readInt(0, 9);
    in.readLineEnd();
    in.readInt(0, 9);
    in.readLineEnd();
    in.readEnd();
  });
  const Case separators[] = {
      {"a space after one line", "5\n", "after line 1: expected a space, found the end of data"},
      {"a space after two lines", "5\n\n", R"(line 2, column 1: expected a space, found "\n")"},
  };
  expectCases(separators, [](Validator& in) {
    in.readInt(0, 9);
    in.readLineEnd();
    in.readSpace();
    in.readEnd();
  });
  // No line of the integers at all: not too few on a line, but none after.
  const Case ints[] = {
      {"the line", "3\n1 2 3\n", ""},
      {"no line", "3\n", "after line 1: expected an integer a[1], found the end of data"},
      {"a short line", "3\n1 2", "too few integers on line 2: expected 3, found 2"},
  };
  expectCases(ints, [](Validator& in) {
    in.readInt(3, 3);
    in.readLineEnd();
    in.readInts(3, 1, 3, "a");
    in.readLineEnd();
    in.readEnd();
  });
}

TEST(ValidatorTest, EnsureFailsWithItsMessageOnlyWhenTheConditionFails) {
  const Case cases[] = {
      {"even", "4\n", ""},
      {"odd", "5\n", "5 is odd"},
  };
  expectCases(cases, [](Validator& in) {
    const std::int64_t n = in.readInt(0, 9);
    in.ensure(n % 2 == 0, text(n, " is odd"));
    in.ensure(true, "never");
    in.readLineEnd();
    in.readEnd();
  });
}

TEST(ValidatorTest, QuotedShowsAWordAsTheMessagesDo) {
  struct Quote {
    std::string_view word;
    std::string_view shown;
  };
  const Quote quotes[] = {
      {"abc", R"("abc")"},
      {"a\"b\\", R"("a\"b\\")"},
      {"\t\n\r\x01\xFF", R"("\t\n\r\x01\xFF")"},
      {"", R"("")"},
      {"123456789012345678901234567890123", R"("12345678901234567890123456789012"...)"},
  };
  for (const Quote& q : quotes) EXPECT_EQ(q.shown, Validator::quoted(q.word).view()) << q.word;
}

TEST(ValidatorTest, ACharSetHoldsTheBytesItsPatternNames) {
  struct Pattern {
    CharSet set;
    std::string_view in;
    std::string_view out;
  };
  const Pattern patterns[] = {
      {CharSet("a-z"), "amz", "`{A"},
      {CharSet("a-z0-9_"), "a9_0z", "-A:/"},
      {CharSet("-a"), "-a", "b"},
      {CharSet("a-"), "a-", "b"},
      {CharSet("+--"), "+,-", "*."},
      {CharSet("x"), "x", "wy"},
      {CharSet("a-a"), "a", "b"},
      {Validator::Printable, " ~A", "\t\x7F\x1F\x80"},
      {CharSet("a-c") | CharSet("x-z"), "abcxyz", "dw"},
  };
  for (const Pattern& p : patterns) {
    for (char c : p.in) EXPECT_TRUE(p.set.contains(static_cast<std::uint8_t>(c))) << p.in << ": " << c;
    for (char c : p.out) EXPECT_FALSE(p.set.contains(static_cast<std::uint8_t>(c))) << p.in << ": " << c;
  }
}

// Words that end just before, at and after the edge of the reader's 64 KiB
// buffer, and one that holds it whole: each comes back whole.
TEST(ValidatorTest, WordsAtTheBufferEdges) {
  static std::string first;
  static std::string second;
  const std::size_t firstLengths[] = {65534, 65535, 65536, 65537, 100, 200000};
  for (std::size_t length : firstLengths) {
    first = std::string(length, 'x');
    first.back() = 'y';
    second = "abc" + std::string(70000, 'z');
    for (std::size_t chunk : {std::size_t{65536}, std::size_t{4096}, std::size_t{65535}}) {
      SCOPED_TRACE("first word " + std::to_string(length) + ", chunk " + std::to_string(chunk));
      const Report report = validate(first + "\n" + second + "\n", [](Validator& in) {
        if (in.readWord(300000) != first) in.fail("first word changed");
        in.readLineEnd();
        if (in.line() != 2 || in.column() != 1) in.fail("wrong position");
        if (in.readWord(70003) != second) in.fail("second word changed");
        in.readLineEnd();
        in.readEnd();
      }, chunk);
      EXPECT_EQ(valid(), report.console);
    }
  }
  // Over the limit across the edge: reported at the word's first byte.
  const Report over = validate("a b\n" + std::string(70000, 'q') + "\n", [](Validator& in) {
    in.readWord(1);
    in.readSpace();
    in.readWord(1);
    in.readLineEnd();
    in.readWord(65536);
    in.readEnd();
  }, 65536);
  EXPECT_EQ(invalid("line 2, column 1: word longer than 65536 bytes"), over.console);
}

// A limit above the reader's own cap once let a word grow past the memory
// that held it: the cap is where any word ends, whatever limit is asked.
TEST(ValidatorTest, AWordIsCutAtTheCapWhateverLimitIsAsked) {
  constexpr std::size_t Cap = Validator::MaxWordLength;
  struct WordCase {
    std::size_t length;
    std::string message;
  };
  const WordCase cases[] = {
      {Cap, ""},
      {Cap + 1, "line 1, column 3: word longer than 16777216 bytes"},
      {Cap + 4096, "line 1, column 3: word longer than 16777216 bytes"},
      {Cap + std::size_t{65536} * 2 + 7, "line 1, column 3: word longer than 16777216 bytes"},
  };
  static std::size_t length;
  for (const WordCase& c : cases) {
    SCOPED_TRACE(c.length);
    length = c.length;
    const Report report = validate(
        "a " + std::string(c.length, 'w') + "\n",
        [](Validator& in) {
          in.readWord(1);
          in.readSpace();
          if (in.readWord(std::size_t{1} << 30).size() != length) in.fail("cut");
          in.readLineEnd();
          in.readEnd();
        },
        65536);
    EXPECT_EQ(c.message.empty() ? valid() : invalid(c.message), report.console);
  }
}

#if !defined(_WIN32)
// readInts once took memory for the count a test declares before reading a
// number: a count of 10^9 was "Out of memory" instead of an invalid test.
TEST(ValidatorTest, ReadIntsTakesMemoryForTheNumbersReadNotTheCount) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer's own mappings count against the limit";
#endif
  const fake::KeepDataLimit keep;
  const Report report = validate("1000000000\n1 2 3\n", [](Validator& in) {
    const std::int64_t count = in.readInt(1, 1000000000);
    in.readLineEnd();
    const std::size_t now = fake::dataSize();
    if (now == 0) in.readEnd(Text255("no VmData"));
    // The soft limit alone, so that the test can lift it again.
    if (!fake::capDataSize(now + (std::size_t{64} << 20))) in.readEnd(Text255("no limit"));
    in.readInts(count, -9, 9);
    in.readEnd();
  });
  EXPECT_EQ(3, report.exitCode);
  EXPECT_EQ(invalid("too few integers on line 2: expected 1000000000, found 3"), report.console);
}
#endif

TEST(ValidatorTest, ColumnsCountBytesFromTheLineStart) {
  const Report report = validate("ab cd\nefg 12\n", [](Validator& in) {
    in.readWord(10);
    in.readSpace();
    if (in.line() != 1 || in.column() != 4) in.fail(text("at ", in.line(), ":", in.column()));
    in.readWord(10);
    in.readLineEnd();
    in.readWord(10);
    in.readSpace();
    in.readInt(0, 99);
    if (in.line() != 2 || in.column() != 7) in.fail(text("at ", in.line(), ":", in.column()));
    in.readLineEnd();
    if (in.line() != 3 || in.column() != 1) in.fail(text("at ", in.line(), ":", in.column()));
    in.readEnd(text("checked ", in.line() - 1, " lines"));
  });
  EXPECT_EQ(valid("checked 2 lines"), report.console);
}

// --- Ends of a run -----------------------------------------------------------

TEST(ValidatorTest, FailEndsTheRunWithTheTextAlone) {
  const Report report = validate("3 2\n1 2\n2 1\n", [](Validator& in) {
    in.readInts(2, 1, 3);
    in.fail("graph is not connected");
  });
  EXPECT_EQ(3, report.exitCode);
  EXPECT_EQ(invalid("graph is not connected"), report.console);
}

TEST(ValidatorTest, FaultsOfTheValidatorAndTheSystem) {
  const Report range = validate("5\n", [](Validator& in) { in.readInt(5, 1); });
  EXPECT_EQ(5, range.exitCode);
  EXPECT_EQ(fault("readInt: empty range [5, 1]"), range.console);
  const Report reals = validate("5\n", [](Validator& in) { in.readReal(1, 0); });
  EXPECT_EQ(fault("readReal: empty range [1, 0]"), reals.console);
  const Report decimals = validate("5\n", [](Validator& in) { in.readReal(0, 9, 3, 2); });
  EXPECT_EQ(fault("readReal: empty range of digits after the point [3, 2]"), decimals.console);

  fake::FakePlatform fake;
  fake.setStandardInput("1 2\n3 4\n");
  fake.setChunkSize(2);
  fake.failReadAt(std::string(fake::FakePlatform::StandardInputName), 4);
  const fake::Outcome outcome = fake::runToExit(fake, [] {
    Validator& in = startValidatorOnPlatform();
    in.readInts(2, 1, 4);
    in.readLineEnd();
    in.readEnd();
  });
  EXPECT_EQ(5, outcome.exitCode);
  EXPECT_EQ(fault("Read error on standard input"), outcome.console);
  EXPECT_EQ("", outcome.protocolErrors);
}

TEST(ValidatorTest, StandardInputThatCannotBeReadEndsTheRunAtOnce) {
  const std::string name(fake::FakePlatform::StandardInputName);
  for (const platform::OpenStatus cause :
       {platform::OpenStatus::Absent, platform::OpenStatus::Unusable, platform::OpenStatus::SystemFault}) {
    SCOPED_TRACE(static_cast<int>(cause));
    fake::FakePlatform fake;
    fake.setStandardInput("1\n");
    fake.failOpen(name, cause);
    const fake::Outcome outcome = fake::runToExit(fake, [] {
      startValidatorOnPlatform().readEnd();
    });
    EXPECT_EQ(5, outcome.exitCode);
    EXPECT_EQ(fault("Cannot read the test from standard input"), outcome.console);
  }
}

}  // namespace
}  // namespace checklib
