#include "checklib/validator.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <span>
#include <system_error>

#include "checklib/verdict/finish_internal.h"
#include "checklib/verdict/no_verdict_net.h"
#include "checklib/reading/read_tokens_internal.h"
#include "checklib/validator/validator_internal.h"
#include "checklib/protocols/validator_protocol.h"
#include "textutil/hex_digits.h"

namespace checklib {

namespace {

// The bytes of a word or a number.
bool isWordByte(std::uint8_t byte) { return byte >= 0x21 && byte <= 0x7E; }

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// At most this many bytes of a word are quoted in a message, so that a long
// one cannot crowd out the rest.
constexpr std::size_t MaxQuoted = 32;
// The longest integer: a sign and 19 digits.
constexpr std::size_t MaxIntegerLength = 20;

constexpr std::string_view EndOfData = "the end of data";

// What the net says of a run that ended without readEnd() or fail().
constexpr std::string_view ValidatorNoVerdictComment = "Validator ended without a verdict";

// A byte as a message shows it: printable ASCII as itself, '"' and '\' with
// a backslash, a tab, LF and CR as \t, \n and \r, any other byte as \xHH.
void appendShown(Text255& shown, std::uint8_t byte) {
  const auto plain = static_cast<char>(byte);
  if (byte == '"' || byte == '\\') {
    const char escaped[] = {'\\', plain};
    shown.append(std::string_view(escaped, 2));
  } else if (byte >= 0x20 && byte <= 0x7E) {
    shown.append(std::string_view(&plain, 1));
  } else if (byte == '\t') {
    shown.append(std::string_view("\\t"));
  } else if (byte == '\n') {
    shown.append(std::string_view("\\n"));
  } else if (byte == '\r') {
    shown.append(std::string_view("\\r"));
  } else {
    const char escaped[] = {'\\', 'x', HexDigits[byte >> 4], HexDigits[byte & 15]};
    shown.append(std::string_view(escaped, 4));
  }
}

// The bytes in double quotes, the first MaxQuoted of them; "..." after the
// quotes says that more followed.
Text255 quoted(std::string_view bytes, bool more) {
  Text255 shown("\"");
  for (const char c : bytes.substr(0, MaxQuoted)) appendShown(shown, static_cast<std::uint8_t>(c));
  shown.append(std::string_view("\""));
  if (more || bytes.size() > MaxQuoted) shown.append(std::string_view("..."));
  return shown;
}

// A word of printable bytes, unquoted, cut as quoted() cuts.
Text255 shownWord(std::string_view word) {
  Text255 shown(word.substr(0, MaxQuoted));
  if (word.size() > MaxQuoted) shown.append(std::string_view("..."));
  return shown;
}

std::size_t digitsFrom(std::string_view word, std::size_t at) {
  std::size_t end = at;
  while (end < word.size() && isDigit(word[end])) ++end;
  return end - at;
}

bool parseInteger(std::string_view word, std::int64_t& value) {
  const bool negative = word.starts_with('-');
  const std::size_t first = negative ? 1 : 0;
  const std::size_t digits = digitsFrom(word, first);
  if (digits == 0 || first + digits != word.size() || digits > 19) return false;
  if (word[first] == '0' && (digits > 1 || negative)) return false;  // "0" alone; no "-0"
  std::uint64_t magnitude = 0;
  for (std::size_t i = first; i < word.size(); ++i)
    magnitude = magnitude * 10 + static_cast<std::uint64_t>(word[i] - '0');
  const std::uint64_t limit = std::uint64_t{std::numeric_limits<std::int64_t>::max()} + (negative ? 1 : 0);
  if (magnitude > limit) return false;
  value = static_cast<std::int64_t>(negative ? 0 - magnitude : magnitude);
  return true;
}

// Whether `word` has the strict real form; the digits after its point.
bool strictRealForm(std::string_view word, std::size_t& decimals) {
  const bool negative = word.starts_with('-');
  const std::size_t first = negative ? 1 : 0;
  const std::size_t integerDigits = digitsFrom(word, first);
  if (integerDigits == 0 || (word[first] == '0' && integerDigits > 1)) return false;
  std::size_t at = first + integerDigits;
  decimals = 0;
  if (at < word.size() && word[at] == '.') {
    decimals = digitsFrom(word, at + 1);
    if (decimals == 0) return false;
    at += 1 + decimals;
  }
  if (at != word.size()) return false;
  // A negative zero: nothing but zeros after the sign and the point.
  return !negative || word.find_first_not_of("0.", first) != std::string_view::npos;
}

// The value of a word of the strict real form; beyond a double's range an
// infinity of its sign, below it a zero.
double realValue(std::string_view word) {
  double value = 0;
  const std::from_chars_result parsed =
      std::from_chars(word.data(), word.data() + word.size(), value, std::chars_format::fixed);
  if (parsed.ec != std::errc::result_out_of_range) return value;
  const bool negative = word.starts_with('-');
  const bool belowOne = word[negative ? 1 : 0] == '0';
  const double magnitude = belowOne ? 0.0 : std::numeric_limits<double>::infinity();
  return negative ? -magnitude : magnitude;
}

Text255 digitsAfterPoint(std::size_t minDecimals, std::size_t maxDecimals) {
  if (minDecimals == maxDecimals) return text(minDecimals, minDecimals == 1 ? " digit" : " digits");
  return text(minDecimals, " to ", maxDecimals, " digits");
}

}  // namespace

// Set up before the program runs, buffer and all: no start-up cost.
constinit Validator validatorInput;

void Validator::attach(platform::FileHandle file) {
  file_ = file;
  attached_ = true;
  dataEnded_ = false;
  next_ = end_ = 0;
  base_ = 0;
  line_ = 1;
  lineStart_ = 0;
  buffer_[ReadBehind] = Sentinel;
}

bool Validator::refill() {
  base_ += end_;
  next_ = end_ = 0;
  buffer_[ReadBehind] = Sentinel;
  if (dataEnded_ || !attached_) return false;
  const std::span<std::uint8_t> into(buffer_.data() + ReadBehind, BufferSize);
  std::size_t got = 0;
  if (platform::platform().readChunk(file_, into, got) != platform::IoStatus::Ok) {
    dataEnded_ = true;
    validation::reportFault("Read error on standard input");
  }
  got = std::min(got, BufferSize);  // a platform that overstates is not trusted
  if (got == 0) {
    dataEnded_ = true;
    return false;
  }
  end_ = got;
  buffer_[ReadBehind + got] = Sentinel;
  return true;
}

bool Validator::holdWord(std::size_t size) {
  return tokens::growWordMemory(word_, wordCapacity_, size, MaxWordLength);
}

Validator::Run Validator::takeRun(std::size_t limit) {
  // Most runs end inside the buffer and are returned where they lie; one
  // that reaches the buffer's end is copied, a buffer at a time.
  std::size_t size = 0;
  bool copied = false;
  while (!atEndOfData()) {
    const std::uint8_t* const from = data() + next_;
    const std::size_t room = end_ - next_;
    const std::size_t most = std::min(room, limit - size);
    std::size_t length = 0;
    while (length < most && isWordByte(from[length])) ++length;
    const bool ends = length < room;  // at from[length]: a byte that is no word byte, or past the limit
    if (ends && !copied) {
      next_ += length;
      return {{reinterpret_cast<const char*>(from), length}, !isWordByte(from[length])};
    }
    if (!holdWord(size + length)) validation::reportFault("Out of memory for a word");
    std::memcpy(word_ + size, from, length);
    size += length;
    copied = true;
    next_ += length;
    if (ends) return {{reinterpret_cast<const char*>(word_), size}, !isWordByte(from[length])};
  }
  return {{reinterpret_cast<const char*>(word_), size}, true};
}

Text255 Validator::found() {
  if (atEndOfData()) return Text255(EndOfData);
  const std::uint8_t byte = data()[next_];
  if (!isWordByte(byte)) return quoted(std::string_view(reinterpret_cast<const char*>(&byte), 1), false);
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
  std::int64_t value = 0;
  if (!run.whole || run.bytes.size() > MaxIntegerLength || !parseInteger(run.bytes, value))
    malformed(at, "an integer", run);
  if (value < min || value > max)
    invalidAt(at, text("integer ", run.bytes, " is out of range [", min, ", ", max, "]"));
  return value;
}

bool Validator::holdInts(std::size_t size, std::size_t count) {
  if (size <= intsCapacity_) return true;
  // Grown as the numbers come, never to the count a test declares: a count
  // of 10^9 before three numbers is an invalid test, not a run out of memory.
  const std::size_t most = std::min(count, SIZE_MAX / sizeof(std::int64_t));
  const std::size_t grownCapacity = std::min(std::max({intsCapacity_ * 2, size, std::size_t{1024}}), most);
  if (grownCapacity < size) return false;
  void* grown = std::realloc(ints_, grownCapacity * sizeof(std::int64_t));
  if (grown == nullptr) return false;
  ints_ = static_cast<std::int64_t*>(grown);
  intsCapacity_ = grownCapacity;
  return true;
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
  std::size_t decimals = 0;
  if (!run.whole || !strictRealForm(run.bytes, decimals)) malformed(at, "a real number", run);
  if (decimals < minDecimals || decimals > maxDecimals) {
    invalidAt(at, text("expected ", digitsAfterPoint(minDecimals, maxDecimals), " after the point, found ") +
                      quoted(run.bytes, false));
  }
  const double value = realValue(run.bytes);
  if (!(value >= min && value <= max)) {
    invalidAt(at, text("real number ", shownWord(run.bytes), " is out of range [", min, ", ", max, "]"));
  }
  return value;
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
  if (!atEndOfData() && data()[next_] == separator) {
    ++next_;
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
