#include "checklib/validator.h"

#include <algorithm>
#include <cstdint>
#include <span>

#include "checklib/protocols/validator_protocol.h"
#include "checklib/reading/tokens.h"
#include "checklib/validator/validator_internal.h"
#include "checklib/verdict/finish_internal.h"
#include "checklib/verdict/no_verdict_net.h"
#include "platform/platform_internal.h"

namespace checklib {

namespace {

// The bytes of a word or a number, and of a line without its line end.
constexpr auto isVisibleAscii = [](std::uint8_t byte) { return byte >= 0x21 && byte <= 0x7E; };
constexpr auto isNotLineFeed = [](std::uint8_t byte) { return byte != '\n'; };

// At most this many bytes of a word are quoted in a message, so that a long
// one cannot crowd out the rest.
constexpr std::size_t MaxQuoted = 32;

constexpr std::string_view EndOfData = "the end of data";

// What the net says of a run that ended without readEnd() or fail().
constexpr std::string_view ValidatorNoVerdictComment = "Validator ended without a verdict";

// The bytes in double quotes, the first MaxQuoted of them, as plain ASCII
// (printable bytes as themselves, '"' and '\' with a backslash, a tab, LF
// and CR as \t, \n and \r, any other byte as \xHH); "..." after the quotes
// says that more followed.
Text255 quotedRun(std::string_view bytes, bool more) {
  Text255 shown("\"");
  tokens::appendShown(shown, bytes, tokens::ValidatorQuoting, Text255::MaxLength, MaxQuoted);
  shown.append(std::string_view("\""));
  if (more || bytes.size() > MaxQuoted) shown.append(std::string_view("..."));
  return shown;
}

// A word of printable bytes, unquoted, cut as quoted() cuts.
Text255 shownWord(std::string_view word) {
  Text255 shown;
  tokens::appendShown(shown, word, tokens::ValidatorQuoting, Text255::MaxLength, MaxQuoted);
  if (word.size() > MaxQuoted) shown.append(std::string_view("..."));
  return shown;
}

// The validator's own fault: never the test's.
[[noreturn]] void fault(const Text255& message) { validation::reportFault(text("validator error: ") + message); }

// "an integer" or "an integer n".
Text255 named(std::string_view kind, std::string_view name) {
  return name.empty() ? Text255(kind) : text(kind, " ", name);
}

// " (reason)", or nothing.
Text255 inParentheses(std::string_view reason) {
  return reason.empty() ? Text255() : text(" (", reason, ")");
}

// Why the strict form refuses a word that is a real number's but for one
// rule; empty when it is none of them.
std::string_view realReason(std::string_view word) {
  constexpr tokens::RealSyntax WithLeadingZeros{false, true, false};
  constexpr tokens::RealSyntax WithNegativeZero{false, false, true};
  constexpr tokens::RealSyntax WithBoth{false, true, true};
  // The sign first, as for integers: "+01.5" is a plus sign.
  if (word.starts_with('+') && !word.starts_with("+-") && tokens::scanReal(word.substr(1), WithBoth).valid)
    return "plus sign";
  if (tokens::scanReal(word, WithLeadingZeros).valid) return "leading zero";
  if (tokens::scanReal(word, WithNegativeZero).valid) return "negative zero";
  return {};
}

Text255 digitsAfterPoint(std::size_t minDecimals, std::size_t maxDecimals) {
  if (minDecimals == maxDecimals) return text(minDecimals, minDecimals == 1 ? " digit" : " digits");
  return text(minDecimals, " to ", maxDecimals, " digits");
}

}  // namespace

// Set up before the program runs, buffer and all: no start-up cost.
constinit Validator validatorInput;

void Validator::attach(std::intptr_t file) {
  source_.attach(file, reading::DataEnd::AtPhysicalEnd);
  line_ = 1;
  lineStart_ = 0;
}

bool Validator::atEndOfData() {
  if (!source_.atEnd()) return false;
  if (source_.failed()) fault("Read error on standard input");
  return true;
}

// The validator as the token layer's takeRun reads it.
struct Validator::RunSource {
  Validator& validator;

  std::span<const std::uint8_t> window() {
    if (validator.atEndOfData()) return {};
    return {validator.source_.buffered(), validator.source_.bufferedSize()};
  }
  void skip(std::size_t n) { validator.source_.consume(n); }
  void copying() {}
};

template <typename InRun>
Validator::Run Validator::takeRun(std::size_t limit, InRun inRun) {
  // Most runs end inside the buffer and are returned where they lie; one
  // that reaches the buffer's end is copied, a buffer at a time.
  RunSource source{*this};
  const tokens::TakenRun run =
      tokens::takeRun(source, inRun, limit, tokens::InPlace::WhereItEnds, word_, wordCapacity_);
  if (run.outOfMemory) fault("Out of memory for a word");
  return {run.bytes, run.whole};
}

Validator::Run Validator::takeRun(std::size_t limit) { return takeRun(limit, isVisibleAscii); }

Text255 Validator::quoted(std::string_view word) { return quotedRun(word, false); }

Text255 Validator::found() {
  if (atEndOfData()) return Text255(EndOfData);
  const std::uint8_t byte = *source_.buffered();
  if (!isVisibleAscii(byte)) return quotedRun(std::string_view(reinterpret_cast<const char*>(&byte), 1), false);
  const Run run = takeRun(MaxQuoted);
  return quotedRun(run.bytes, !run.whole);
}

void Validator::invalidAt(Position at, const Text255& what) const {
  validation::reportInvalid(text("line ", at.line, ", column ", at.column, ": ") + what);
}

void Validator::expected(Position at, std::string_view what) {
  // At the start of a line, the end of data is after the line before.
  if (at.column == 1 && at.line > 1 && atEndOfData()) {
    validation::reportInvalid(text("after line ", at.line - 1, ": expected ", what, ", found ") +
                              Text255(EndOfData));
  }
  invalidAt(at, text("expected ", what, ", found ") + found());
}

void Validator::malformed(Position at, std::string_view what, const Run& run, std::string_view reason) {
  // Nothing of a word: what is there instead is shown.
  if (run.bytes.empty() && run.whole) expected(at, what);
  invalidAt(at, text("expected ", what, ", found ") + quotedRun(run.bytes, !run.whole) + inParentheses(reason));
}

Text255 Validator::integerName() const {
  if (reading_.name.empty() || reading_.element == 0) return Text255(reading_.name);
  return text(reading_.name, "[", reading_.element, "]");
}

bool Validator::tooFewHere() {
  if (reading_.count == 0) return false;
  // At the end of data a line that has not begun holds no integers: that is
  // an integer expected after the line before.
  return atEndOfData() ? column() != 1 : *source_.buffered() == '\n';
}

void Validator::tooFewIntegers() const {
  validation::reportInvalid(text("too few integers on line ", line_, ": expected ", reading_.count, ", found ",
                                 reading_.element - 1));
}

void Validator::integerOutOfRange(Position at, std::string_view word, std::int64_t min, std::int64_t max) const {
  const Text255 name = integerName();
  const Text255 value = name.empty() ? text("integer ", shownWord(word)) : text(name, " = ", shownWord(word));
  invalidAt(at, value + text(" is out of range [", min, ", ", max, "]"));
}

std::int64_t Validator::readIntInGeneral(std::int64_t min, std::int64_t max) {
  if (min > max) fault(text("readInt: empty range [", min, ", ", max, "]"));
  const Position at = position();
  // Whole, so that an integer beyond int64 of any length is told from a
  // word that is no integer.
  const Run run = takeRun(MaxWordLength);
  // One scan of the run decides. The quick scan's verdict is not handed
  // here: a word may end at a byte that is no blank (a NUL), where it sees
  // none, and carrying even its length out of the quick path costs a
  // validator's loop an instruction a number.
  const tokens::ScannedInteger scanned =
      run.whole ? tokens::scanInteger(run.bytes) : tokens::ScannedInteger{false, 0};
  if (!scanned.valid) {
    if (run.bytes.empty() && tooFewHere()) tooFewIntegers();
    const tokens::IntegerForm form = run.whole ? tokens::integerForm(run.bytes) : tokens::IntegerForm::NotAnInteger;
    if (form == tokens::IntegerForm::BeyondInt64) integerOutOfRange(at, run.bytes, min, max);
    malformed(at, named("an integer", integerName().view()).view(), run, tokens::integerFormReason(form));
  }
  if (scanned.value < min || scanned.value > max) integerOutOfRange(at, run.bytes, min, max);
  return scanned.value;
}

std::int64_t Validator::readInt(std::int64_t min, std::int64_t max, std::string_view name) {
  reading_ = {name, 0, 0};
  const std::int64_t value = readInt(min, max);
  reading_ = {};
  return value;
}

bool Validator::holdInts(std::size_t size, std::size_t count) {
  // Grown as the numbers come, never to the count a test declares: a count
  // of 10^9 before three numbers is an invalid test, not a run out of memory.
  return tokens::grow(ints_, intsCapacity_, size, count, tokens::LeastInts);
}

std::vector<std::int64_t> Validator::readInts(std::int64_t count, std::int64_t min, std::int64_t max,
                                              std::string_view name) {
  if (count < 0) fault(text("readInts: negative count ", count));
  if (count != 0 && min > max) fault(text("readInts: empty range [", min, ", ", max, "]"));
  const auto total = static_cast<std::size_t>(count);
  reading_ = {name, 0, total};
  // Read into the validator's own memory first: a run that ends on a bad
  // number leaves no vector behind, as no frame of the library may.
  for (std::size_t i = 0; i < total; ++i) {
    // Counted from 1 in the messages, as a statement counts: a[1] is the first.
    reading_.element = i + 1;
    if (i != 0) readSpace();
    const std::int64_t value = readInt(min, max);
    if (!holdInts(i + 1, total)) fault(text("Out of memory for ", count, " integers"));
    ints_[i] = value;
  }
  reading_ = {};
  return std::vector<std::int64_t>(ints_, ints_ + total);
}

double Validator::readReal(double min, double max, std::string_view name) {
  return readRealWithin(min, max, 0, MaxWordLength, name);
}

double Validator::readReal(double min, double max, std::size_t minDecimals, std::size_t maxDecimals,
                           std::string_view name) {
  if (minDecimals > maxDecimals) {
    fault(text("readReal: empty range of digits after the point [", minDecimals, ", ", maxDecimals, "]"));
  }
  return readRealWithin(min, max, minDecimals, maxDecimals, name);
}

double Validator::readRealWithin(double min, double max, std::size_t minDecimals, std::size_t maxDecimals,
                                 std::string_view name) {
  if (!(min <= max)) fault(text("readReal: empty range [", min, ", ", max, "]"));
  const Position at = position();
  const Run run = takeRun(MaxWordLength);
  const tokens::ScannedReal scanned = tokens::scanReal(run.bytes, tokens::StrictReals);
  if (!run.whole || !scanned.valid) {
    malformed(at, named("a real number", name).view(), run, run.whole ? realReason(run.bytes) : std::string_view());
  }
  if (scanned.decimals < minDecimals || scanned.decimals > maxDecimals) {
    invalidAt(at, text("expected ", digitsAfterPoint(minDecimals, maxDecimals), " after the point, found ") +
                      quotedRun(run.bytes, false));
  }
  // Beyond a double's range, an infinity of its sign: out of any finite range.
  if (!(scanned.value >= min && scanned.value <= max)) {
    const Text255 value = name.empty() ? text("real number ", shownWord(run.bytes)) : text(name, " = ", shownWord(run.bytes));
    invalidAt(at, value + text(" is out of range [", min, ", ", max, "]"));
  }
  return scanned.value;
}

void Validator::checkBytes(Position at, std::string_view bytes, const CharSet& chars, std::string_view kind,
                           std::string_view name) const {
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (chars.contains(static_cast<std::uint8_t>(bytes[i]))) continue;
    const Text255 whole = name.empty() ? text(kind, " ", quotedRun(bytes, false)) : text(name, " = ", quotedRun(bytes, false));
    invalidAt({at.line, at.column + i}, quotedRun(bytes.substr(i, 1), false) + text(" is not allowed in ") + whole);
  }
}

std::string_view Validator::readWordOf(std::size_t maxLength, const CharSet* chars, std::string_view name) {
  // The reader holds no longer word than MaxWordLength, whatever the caller
  // allows.
  maxLength = std::min(maxLength, MaxWordLength);
  const Position at = position();
  const Run run = takeRun(maxLength);
  if (!run.whole) {
    invalidAt(at, name.empty() ? text("word longer than ", maxLength, " bytes")
                               : text(name, " is longer than ", maxLength, " bytes"));
  }
  if (run.bytes.empty()) expected(at, named("a word", name).view());
  if (chars != nullptr) checkBytes(at, run.bytes, *chars, "word", name);
  return run.bytes;
}

std::string_view Validator::readWord(std::size_t maxLength, std::string_view name) {
  return readWordOf(maxLength, nullptr, name);
}

std::string_view Validator::readWord(std::size_t maxLength, const CharSet& chars, std::string_view name) {
  return readWordOf(maxLength, &chars, name);
}

std::string_view Validator::readLine(std::size_t maxLength, std::string_view name) {
  return readLine(maxLength, Printable, name);
}

std::string_view Validator::readLine(std::size_t maxLength, const CharSet& chars, std::string_view name) {
  maxLength = std::min(maxLength, MaxWordLength);
  const Position at = position();
  const Run run = takeRun(maxLength, isNotLineFeed);
  if (!run.whole) {
    invalidAt(at, name.empty() ? text("line longer than ", maxLength, " bytes")
                               : text(name, " is longer than ", maxLength, " bytes"));
  }
  checkBytes(at, run.bytes, chars, "line", name);
  // A line left in the buffer stops at its LF there, which is consumed
  // without a refill: the bytes stay where they are.
  readLineEnd();
  return run.bytes;
}

void Validator::readSeparatorInGeneral(std::uint8_t separator) {
  const Position at = position();
  if (!atEndOfData() && *source_.buffered() == separator) {
    source_.consume(1);
    if (separator == '\n') startLine();
    return;
  }
  if (separator == ' ' && tooFewHere()) tooFewIntegers();
  expected(at, separator == '\n' ? "a line end" : "a space");
}

void Validator::readEnd() { readEnd(Text255("valid")); }

void Validator::readEnd(const Text255& comment) {
  if (!atEndOfData()) expected(position(), EndOfData);
  validation::reportValid(comment);
}

void Validator::fail(const Text255& message) { validation::reportInvalid(message); }

namespace {

[[noreturn]] void reportNoVerdict(const Text255& comment) { fault(comment); }

}  // namespace

Validator& startValidatorOnPlatform() {
  // A start-up too: the verdicts that follow are the validator's own.
  startUpBegun = true;
  validation::setUpConsoleAndFlags();
  platform::FileHandle file = 0;
  if (platform::platform().openStandardInput(file) != platform::OpenStatus::Ok)
    fault("Cannot read the test from standard input");
  ValidatorInternals::attach(validatorInput, file);
  armNoVerdictNet(NoVerdictEnding{&reportNoVerdict, ValidatorNoVerdictComment});
  return validatorInput;
}

Validator& startValidator(int argc, char** argv) {
  platform::startPlatform(argc, argv);
  return startValidatorOnPlatform();
}

}  // namespace checklib
