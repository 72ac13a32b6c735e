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

// The bytes of a word or a number.
constexpr auto isVisibleAscii = [](std::uint8_t byte) { return byte >= 0x21 && byte <= 0x7E; };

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
Text255 quoted(std::string_view bytes, bool more) {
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
  if (source_.failed()) validation::reportFault("Read error on standard input");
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

Validator::Run Validator::takeRun(std::size_t limit) {
  // Most runs end inside the buffer and are returned where they lie; one
  // that reaches the buffer's end is copied, a buffer at a time.
  RunSource source{*this};
  const tokens::TakenRun run =
      tokens::takeRun(source, isVisibleAscii, limit, tokens::InPlace::WhereItEnds, word_, wordCapacity_);
  if (run.outOfMemory) validation::reportFault("Out of memory for a word");
  return {run.bytes, run.whole};
}

Text255 Validator::found() {
  if (atEndOfData()) return Text255(EndOfData);
  const std::uint8_t byte = *source_.buffered();
  if (!isVisibleAscii(byte)) return quoted(std::string_view(reinterpret_cast<const char*>(&byte), 1), false);
  const Run run = takeRun(MaxQuoted);
  return quoted(run.bytes, !run.whole);
}

void Validator::invalidAt(Position at, const Text255& what) const {
  validation::reportInvalid(text("line ", at.line, ", column ", at.column, ": ") + what);
}

void Validator::expected(Position at, std::string_view what) {
  invalidAt(at, text("expected ", what, ", found ") + found());
}

void Validator::malformed(Position at, std::string_view what, const Run& run) {
  // Nothing of a word: what is there instead is shown.
  if (run.bytes.empty() && run.whole) expected(at, what);
  invalidAt(at, text("expected ", what, ", found ") + quoted(run.bytes, !run.whole));
}

std::int64_t Validator::readIntInGeneral(std::int64_t min, std::int64_t max) {
  if (min > max) validation::reportFault(text("readInt: empty range [", min, ", ", max, "]"));
  const Position at = position();
  // Enough of a longer run to quote it; any run that long is no integer.
  const Run run = takeRun(MaxQuoted);
  // One scan of the run decides. The quick scan's verdict is not handed
  // here: a word may end at a byte that is no blank (a NUL), where it sees
  // none, and carrying even its length out of the quick path costs a
  // validator's loop an instruction a number.
  const tokens::ScannedInteger scanned =
      run.whole ? tokens::scanInteger(run.bytes) : tokens::ScannedInteger{false, 0};
  if (!scanned.valid) malformed(at, "an integer", run);
  if (scanned.value < min || scanned.value > max)
    invalidAt(at, text("integer ", run.bytes, " is out of range [", min, ", ", max, "]"));
  return scanned.value;
}

bool Validator::holdInts(std::size_t size, std::size_t count) {
  // Grown as the numbers come, never to the count a test declares: a count
  // of 10^9 before three numbers is an invalid test, not a run out of memory.
  return tokens::grow(ints_, intsCapacity_, size, count, tokens::LeastInts);
}

std::vector<std::int64_t> Validator::readInts(std::int64_t count, std::int64_t min, std::int64_t max,
                                              std::string_view name) {
  if (count < 0) validation::reportFault(text("readInts: negative count ", count));
  if (!name.empty() && count != 0 && min > max)
    validation::reportFault(text("readInt: empty range [", min, ", ", max, "]"));
  const auto total = static_cast<std::size_t>(count);
  // Read into the validator's own memory first: a run that ends on a bad
  // number leaves no vector behind, as no frame of the library may.
  for (std::size_t i = 0; i < total; ++i) {
    if (i != 0) readSpace();
    const std::int64_t value = name.empty() ? readInt(min, max) : readNamedInt(name, i, min, max);
    if (!holdInts(i + 1, total)) validation::reportFault(text("Out of memory for ", count, " integers"));
    ints_[i] = value;
  }
  return std::vector<std::int64_t>(ints_, ints_ + total);
}

std::int64_t Validator::readNamedInt(std::string_view name, std::size_t index, std::int64_t min,
                                     std::int64_t max) {
  const std::int64_t value =
      readInt(std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max());
  if (value >= min && value <= max) [[likely]]
    return value;
  // The number stands whole on this line, written as its decimal form: it
  // began that many bytes back.
  const Text255 digits = text(value);
  invalidAt({line_, column() - digits.size()},
            text(name, "[", index, "] = ", digits, " is out of range [", min, ", ", max, "]"));
}

double Validator::readReal(double min, double max) { return readRealWithin(min, max, 0, MaxWordLength); }

double Validator::readReal(double min, double max, std::size_t minDecimals, std::size_t maxDecimals) {
  if (minDecimals > maxDecimals) {
    validation::reportFault(
        text("readReal: empty range of digits after the point [", minDecimals, ", ", maxDecimals, "]"));
  }
  return readRealWithin(min, max, minDecimals, maxDecimals);
}

double Validator::readRealWithin(double min, double max, std::size_t minDecimals, std::size_t maxDecimals) {
  if (!(min <= max)) validation::reportFault(text("readReal: empty range [", min, ", ", max, "]"));
  const Position at = position();
  const Run run = takeRun(MaxWordLength);
  const tokens::ScannedReal scanned = tokens::scanReal(run.bytes, tokens::StrictReals);
  if (!run.whole || !scanned.valid) malformed(at, "a real number", run);
  if (scanned.decimals < minDecimals || scanned.decimals > maxDecimals) {
    invalidAt(at, text("expected ", digitsAfterPoint(minDecimals, maxDecimals), " after the point, found ") +
                      quoted(run.bytes, false));
  }
  // Beyond a double's range, an infinity of its sign: out of any finite range.
  if (!(scanned.value >= min && scanned.value <= max)) {
    invalidAt(at, text("real number ", shownWord(run.bytes), " is out of range [", min, ", ", max, "]"));
  }
  return scanned.value;
}

std::string_view Validator::readWord(std::size_t maxLength) {
  // The reader holds no longer word than MaxWordLength, whatever the caller
  // allows.
  maxLength = std::min(maxLength, MaxWordLength);
  const Position at = position();
  const Run run = takeRun(maxLength);
  if (!run.whole) invalidAt(at, text("word longer than ", maxLength, " bytes"));
  if (run.bytes.empty()) expected(at, "a word");
  return run.bytes;
}

void Validator::readSeparatorInGeneral(std::uint8_t separator) {
  const Position at = position();
  if (!atEndOfData() && *source_.buffered() == separator) {
    source_.consume(1);
    if (separator == '\n') startLine();
    return;
  }
  expected(at, separator == '\n' ? "a line end" : "a space");
}

void Validator::readEnd() { readEnd(Text255("valid")); }

void Validator::readEnd(const Text255& comment) {
  if (!atEndOfData()) expected(position(), EndOfData);
  validation::reportValid(comment);
}

void Validator::fail(const Text255& message) { validation::reportInvalid(message); }

namespace {

[[noreturn]] void reportNoVerdict(const Text255& comment) { validation::reportFault(comment); }

}  // namespace

Validator& startValidatorOnPlatform() {
  // A start-up too: the verdicts that follow are the validator's own.
  startUpBegun = true;
  validation::setUpConsoleAndFlags();
  platform::FileHandle file = 0;
  if (platform::platform().openStandardInput(file) != platform::OpenStatus::Ok)
    validation::reportFault("Cannot read the test from standard input");
  ValidatorInternals::attach(validatorInput, file);
  armNoVerdictNet(NoVerdictEnding{&reportNoVerdict, ValidatorNoVerdictComment});
  return validatorInput;
}

Validator& startValidator(int argc, char** argv) {
  platform::startPlatform(argc, argv);
  return startValidatorOnPlatform();
}

}  // namespace checklib
