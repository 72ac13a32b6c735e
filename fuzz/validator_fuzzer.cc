// The validator's strict reader against a plain reading of the same rule,
// a byte at a time over the whole test in memory: an arbitrary sequence of
// reads over arbitrary bytes, handed to the reader in chunks whose sizes the
// input gives. Every value read and the way the run ends (valid, or the
// exact message) must agree; so no fast path may take what the rule does
// not, or depend on where a chunk ends.
//
// Input layout (missing bytes read as zero):
//   0      number of chunk sizes, modulo 4, plus one
//   ...    that many sizes, two bytes each, little-endian, plus one
//   next   number of operations
//   ...    that many operation bytes (see Reader), each followed by its
//          parameter byte
//   rest   the test's bytes
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "checklib/checklib.h"
#include "checklib/validator.h"
#include "checklib/validator/validator_internal.h"
#include "fuzz/fuzz_platform.h"
#include "tests/support/fake_platform.h"

namespace {

using fuzz::violated;

struct Script {
  std::vector<std::size_t> chunks;
  std::string operations;  // pairs: operation, parameter
  std::string test;
};

struct Cursor {
  std::string_view data;
  std::size_t at = 0;
  std::uint8_t byte() { return at < data.size() ? static_cast<std::uint8_t>(data[at++]) : std::uint8_t{0}; }
};

Script decode(std::string_view data) {
  Cursor in{data};
  Script s;
  const std::size_t chunkCount = in.byte() % 4 + 1;
  for (std::size_t i = 0; i < chunkCount; ++i) {
    const std::size_t low = in.byte();
    s.chunks.push_back((low | (std::size_t{in.byte()} << 8)) + 1);
  }
  const std::size_t operationCount = in.byte();
  for (std::size_t i = 0; i < 2 * operationCount; ++i) s.operations += static_cast<char>(in.byte());
  if (in.at < data.size()) s.test = std::string(data.substr(in.at));
  return s;
}

// The ranges and limits an operation asks for, from its parameter.
struct Asked {
  std::int64_t min, max;
  std::size_t minDecimals, maxDecimals;
  std::size_t length;  // a word's limit, or a count of integers
};

Asked asked(std::uint8_t op, std::uint8_t param) {
  const bool whole = op % 2 == 0;
  const std::int64_t bound = param;
  return {whole ? std::numeric_limits<std::int64_t>::min() : -bound,
          whole ? std::numeric_limits<std::int64_t>::max() : bound, std::size_t{param} % 4,
          std::size_t{param} % 4 + (std::size_t{param} >> 2) % 4, std::size_t{param} % 40};
}

// --- The rule, a byte at a time ----------------------------------------------

bool isWordByte(std::uint8_t byte) { return byte >= 0x21 && byte <= 0x7E; }

class Plain {
 public:
  explicit Plain(std::string_view test) : test_(test) {}

  bool ended() const { return ended_; }
  const std::string& console() const { return console_; }
  std::string journal;

  void readInt(std::int64_t min, std::int64_t max) {
    const std::size_t start = at_;
    const std::string_view word = wordAt(start);
    std::int64_t value = 0;
    if (!integer(word, value)) {
      if (word.empty() && owesHere(start)) return tooFew();
      const std::string reason = integerReason(word);
      if (reason == "beyond") return outOfRange(start, word, min, max);
      return invalid(start, "expected an integer, found " + found(start) + (reason.empty() ? "" : " (" + reason + ")"));
    }
    if (value < min || value > max) return outOfRange(start, word, min, max);
    at_ += word.size();
    journal.append("I").append(std::to_string(value)).append(";");
  }
  // The values come back all at once, or none.
  void readInts(std::size_t count, std::int64_t min, std::int64_t max) {
    const std::string before = journal;
    owed_ = count;
    for (std::size_t i = 0; i < count && !ended_; ++i) {
      read_ = i;
      if (i != 0) readSeparator(' ');
      if (!ended_) readInt(min, max);
    }
    owed_ = 0;
    if (ended_) journal = before;
  }
  void readReal(double min, double max, std::size_t minDecimals, std::size_t maxDecimals) {
    const std::size_t start = at_;
    const std::string_view word = wordAt(start);
    std::size_t decimals = 0;
    if (!real(word, decimals, Strict)) {
      std::size_t ignored = 0;
      std::string reason;
      if (word.starts_with('+') && !word.starts_with("+-") && real(word.substr(1), ignored, {true, true})) reason = " (plus sign)";
      else if (real(word, ignored, {true, false})) reason = " (leading zero)";
      else if (real(word, ignored, {false, true})) reason = " (negative zero)";
      return invalid(start, "expected a real number, found " + found(start) + reason);
    }
    if (decimals < minDecimals || decimals > maxDecimals) {
      const std::string digits = minDecimals == maxDecimals
                                     ? std::to_string(minDecimals) + (minDecimals == 1 ? " digit" : " digits")
                                     : std::to_string(minDecimals) + " to " + std::to_string(maxDecimals) + " digits";
      return invalid(start, "expected " + digits + " after the point, found " + found(start));
    }
    const double value = std::strtod(std::string(word).c_str(), nullptr);
    if (!(value >= min && value <= max)) {
      const std::string shown = word.size() > 32 ? std::string(word.substr(0, 32)) + "..." : std::string(word);
      return invalid(start, "real number " + shown + " is out of range [" +
                                std::string(checklib::text(min).view()) + ", " +
                                std::string(checklib::text(max).view()) + "]");
    }
    at_ += word.size();
    journal += "R;";
  }
  void readWord(std::size_t maxLength) {
    const std::size_t start = at_;
    const std::string_view word = wordAt(start);
    if (word.size() > maxLength) return invalid(start, "word longer than " + std::to_string(maxLength) + " bytes");
    if (word.empty()) return invalid(start, "expected a word, found " + found(start));
    at_ += word.size();
    journal.append("W").append(word).append(";");
  }
  void readLine(std::size_t maxLength) {
    const std::size_t start = at_;
    std::size_t end = start;
    while (end < test_.size() && test_[end] != '\n') ++end;
    const std::string_view line = test_.substr(start, end - start);
    if (line.size() > maxLength) return invalid(start, "line longer than " + std::to_string(maxLength) + " bytes");
    for (std::size_t i = 0; i < line.size(); ++i) {
      const auto byte = static_cast<std::uint8_t>(line[i]);
      if (byte >= 0x20 && byte <= 0x7E) continue;
      std::string quoted = "\"";
      for (char c : line.substr(0, 32)) quoted += shown(static_cast<std::uint8_t>(c));
      quoted += "\"";
      if (line.size() > 32) quoted += "...";
      // Appended piece by piece: GCC 12 at -O3 sees a false overlap in a
      // chain of + on a temporary.
      std::string what = "\"";
      what.append(shown(byte)).append("\" is not allowed in line ").append(quoted);
      return invalid(start + i, what);
    }
    at_ = end;
    readSeparator('\n');
    if (!ended_) journal.append("L").append(line).append(";");
  }
  void readSeparator(char separator) {
    if (separator == ' ' && owesHere(at_)) return tooFew();
    if (at_ < test_.size() && test_[at_] == separator) {
      ++at_;
      if (separator == '\n') {
        ++line_;
        lineStart_ = at_;
      }
      return;
    }
    invalid(at_, std::string("expected ") + (separator == ' ' ? "a space" : "a line end") + ", found " + found(at_));
  }
  void readEnd() {
    if (at_ != test_.size()) return invalid(at_, "expected the end of data, found " + found(at_));
    ended_ = true;
    console_ = "ok valid \n";
  }

 private:
  std::string_view wordAt(std::size_t at) const {
    std::size_t end = at;
    while (end < test_.size() && isWordByte(static_cast<std::uint8_t>(test_[end]))) ++end;
    return test_.substr(at, end - at);
  }
  static bool integer(std::string_view word, std::int64_t& value) {
    const std::size_t first = word.starts_with('-') ? 1 : 0;
    // 19 digits always fit in 64 unsigned bits; int64 has 19 at most.
    if (word.size() == first || word.size() - first > 19) return false;
    for (std::size_t i = first; i < word.size(); ++i) {
      if (word[i] < '0' || word[i] > '9') return false;
    }
    if (word[first] == '0' && word.size() != 1) return false;  // leading zeros and "-0"
    std::uint64_t magnitude = 0;
    for (std::size_t i = first; i < word.size(); ++i) magnitude = magnitude * 10 + static_cast<std::uint64_t>(word[i] - '0');
    const std::uint64_t limit = std::uint64_t{1} << 63;  // the magnitude of the lowest int64
    if (magnitude > limit - (first == 1 ? 0 : 1)) return false;
    value = first == 1 ? static_cast<std::int64_t>(0 - magnitude) : static_cast<std::int64_t>(magnitude);
    return true;
  }
  // Why a word that is no int64 is refused: a rule's name, "beyond" for a
  // well-formed integer past int64, or nothing.
  static std::string integerReason(std::string_view word) {
    const std::size_t first = word.starts_with('-') || word.starts_with('+') ? 1 : 0;
    if (word.size() == first) return {};
    for (std::size_t i = first; i < word.size(); ++i) {
      if (word[i] < '0' || word[i] > '9') return {};
    }
    if (word[0] == '+') return "plus sign";
    if (word[0] == '-' && word.find_first_not_of('0', 1) == std::string_view::npos) return "negative zero";
    if (word[first] == '0') return "leading zero";
    return "beyond";
  }
  struct Allowed {
    bool leadingZeros;
    bool negativeZero;
  };
  static constexpr Allowed Strict{false, false};
  static bool real(std::string_view word, std::size_t& decimals, Allowed allowed) {
    const std::size_t first = word.starts_with('-') ? 1 : 0;
    std::size_t at = first;
    while (at < word.size() && word[at] >= '0' && word[at] <= '9') ++at;
    const std::size_t integerDigits = at - first;
    if (integerDigits == 0 || (!allowed.leadingZeros && word[first] == '0' && integerDigits > 1)) return false;
    decimals = 0;
    if (at < word.size() && word[at] == '.') {
      const std::size_t point = at++;
      while (at < word.size() && word[at] >= '0' && word[at] <= '9') ++at;
      decimals = at - point - 1;
      if (decimals == 0) return false;
    }
    if (at != word.size()) return false;
    if (!allowed.negativeZero && first == 1 && word.find_first_not_of("0.", 1) == std::string_view::npos)
      return false;
    return true;
  }
  static std::string shown(std::uint8_t byte) {
    static constexpr char Hex[] = "0123456789ABCDEF";
    if (byte == '"' || byte == '\\') return std::string("\\") + static_cast<char>(byte);
    if (byte >= 0x20 && byte <= 0x7E) return std::string(1, static_cast<char>(byte));
    if (byte == '\t') return "\\t";
    if (byte == '\n') return "\\n";
    if (byte == '\r') return "\\r";
    return std::string("\\x") + Hex[byte >> 4] + Hex[byte & 15];
  }
  std::string found(std::size_t at) const {
    if (at >= test_.size()) return "the end of data";
    const std::string_view word = wordAt(at);
    if (word.empty()) return std::string("\"").append(shown(static_cast<std::uint8_t>(test_[at]))).append("\"");
    std::string quoted = "\"";
    for (char c : word.substr(0, 32)) quoted += shown(static_cast<std::uint8_t>(c));
    quoted += "\"";
    if (word.size() > 32) quoted += "...";
    return quoted;
  }
  void outOfRange(std::size_t start, std::string_view word, std::int64_t min, std::int64_t max) {
    const std::string shown = word.size() > 32 ? std::string(word.substr(0, 32)) + "..." : std::string(word);
    invalid(start, "integer " + shown + " is out of range [" + std::to_string(min) + ", " + std::to_string(max) + "]");
  }
  // In readInts, a line end, or the end of data within a line.
  bool owesHere(std::size_t at) const {
    return owed_ != 0 && (at == test_.size() ? at != lineStart_ : test_[at] == '\n');
  }
  void tooFew() {
    end("too few integers on line " + std::to_string(line_) + ": expected " + std::to_string(owed_) + ", found " +
        std::to_string(read_));
  }
  void invalid(std::size_t at, const std::string& what) {
    // The end of data just after a line end is after that line.
    if (at == test_.size() && at == lineStart_ && line_ > 1) return end("after line " + std::to_string(line_ - 1) + ": " + what);
    end("line " + std::to_string(line_) + ", column " + std::to_string(at - lineStart_ + 1) + ": " + what);
  }
  void end(const std::string& message) {
    ended_ = true;
    // As the console line cuts a comment: a full one has no room for the space.
    const std::string cut = message.substr(0, checklib::Text255::MaxLength);
    console_ = "FAIL " + cut + (cut.size() < checklib::Text255::MaxLength ? " " : "") + "\n";
  }

  std::string_view test_;
  std::size_t at_ = 0;
  std::uint64_t line_ = 1;
  std::size_t lineStart_ = 0;
  std::size_t owed_ = 0;  // in readInts, the count; else 0
  std::size_t read_ = 0;  // in readInts, the integers read so far
  bool ended_ = false;
  std::string console_;
};

// --- The validator -----------------------------------------------------------

const Script* script = nullptr;
std::string* journal = nullptr;

void body() {
  checklib::Validator& in = checklib::startValidatorOnPlatform();
  const std::string& ops = script->operations;
  for (std::size_t i = 0; i + 1 < ops.size(); i += 2) {
    const auto op = static_cast<std::uint8_t>(ops[i]);
    const Asked a = asked(op, static_cast<std::uint8_t>(ops[i + 1]));
    switch (op % 8) {
      case 0:
      case 1: *journal += "I" + std::to_string(in.readInt(a.min, a.max)) + ";"; break;
      case 2: in.readSpace(); break;
      case 3: in.readLineEnd(); break;
      case 4: {
        // A high parameter reads a line instead of a word.
        if (static_cast<std::uint8_t>(ops[i + 1]) >= 0x80) {
          *journal += "L" + std::string(in.readLine(a.length)) + ";";
        } else {
          *journal += "W" + std::string(in.readWord(a.length)) + ";";
        }
        break;
      }
      case 5: {
        const double value = in.readReal(-1e9, 1e9, a.minDecimals, a.maxDecimals);
        static_cast<void>(value);
        *journal += "R;";
        break;
      }
      case 6: {
        for (const std::int64_t value : in.readInts(static_cast<std::int64_t>(a.length % 5), -1000, 1000))
          journal->append("I").append(std::to_string(value)).append(";");
        break;
      }
      default: in.readEnd();
    }
  }
  in.readEnd();
}

struct Trace {
  std::string journal;
  std::string console;
};

Trace validate(const Script& s) {
  auto files = std::make_unique<fake::FakePlatform>();
  files->setStandardInput(s.test);
  auto system = std::make_unique<fuzz::FuzzPlatform>(*files, false);
  system->setChunkSchedule(s.chunks);
  Trace trace;
  script = &s;
  journal = &trace.journal;
  if (!fuzz::runToFinish(*system, body)) violated("the validator returned without a verdict");
  journal = nullptr;
  if (!files->protocolErrors().empty()) violated("the fake was misused", files->protocolErrors());
  if (system->exitCode() != (system->rendered().starts_with("ok ") ? 0 : 3)) {
    violated("the exit code does not match the verdict", system->rendered());
  }
  trace.console = system->rendered();
  return trace;
}

Trace readPlainly(const Script& s) {
  Plain in(s.test);
  const std::string& ops = s.operations;
  for (std::size_t i = 0; i + 1 < ops.size() && !in.ended(); i += 2) {
    const auto op = static_cast<std::uint8_t>(ops[i]);
    const Asked a = asked(op, static_cast<std::uint8_t>(ops[i + 1]));
    switch (op % 8) {
      case 0:
      case 1: in.readInt(a.min, a.max); break;
      case 2: in.readSeparator(' '); break;
      case 3: in.readSeparator('\n'); break;
      case 4:
        if (static_cast<std::uint8_t>(ops[i + 1]) >= 0x80) {
          in.readLine(a.length);
        } else {
          in.readWord(a.length);
        }
        break;
      case 5: in.readReal(-1e9, 1e9, a.minDecimals, a.maxDecimals); break;
      case 6: in.readInts(a.length % 5, -1000, 1000); break;
      default: in.readEnd();
    }
  }
  if (!in.ended()) in.readEnd();
  return {in.journal, in.console()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const Script s = decode({reinterpret_cast<const char*>(data), size});
  const Trace validated = validate(s);
  const Trace plain = readPlainly(s);
  if (validated.journal != plain.journal) {
    violated("the values read differ", validated.journal + "\n---- plainly ----\n" + plain.journal);
  }
  if (validated.console != plain.console) {
    violated("the verdicts differ", validated.console + "\n---- plainly ----\n" + plain.console);
  }
  return 0;
}
