// Words and integers read from a stream. Kept apart from the byte calls so
// that a checker that reads no numbers links none of the conversions; reals
// have a file of their own for the same reason.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "checklib/checklib.h"
#include "checklib/reading/input_stream_internal.h"
#include "checklib/reading/tokens.h"
#include "checklib/verdict/run_settings_internal.h"

namespace checklib {

namespace {

using tokens::withWord;

// The most of a message that expectWord's word takes, quotes included.
constexpr std::size_t ExpectedWordRoom = 102;

// A long word's copy above this size is freed once the word is no longer
// held; smaller ones are kept for the next word that crosses a buffer edge.
constexpr std::size_t KeptLongWord = std::size_t{1} << 16;

// The bytes of a word, and of a line without its line end: the stream's
// policies for the token layer's runs, each a type of its own so that the
// scan is compiled with its test inline.
constexpr auto isWordByte = [](std::uint8_t byte) { return !isBlankByte(byte); };
constexpr auto isLineByte = [](std::uint8_t byte) { return byte != '\n' && byte != '\r'; };

}  // namespace

Text255 quoted(std::string_view word) { return withWord("\"", word, "\""); }

void InputStream::malformed(std::string_view expected, std::string_view word, std::string_view reason) const {
  const Text255 after = reason.empty() ? Text255("\"") : text("\" (", reason, ")");
  streamFail(ResultCode::PresentationError,
             withWord(text("line ", lastLine(), ": expected ", expected, ", found \""), word, after.view()));
}

void InputStream::outOfRange(std::string_view kind, std::string_view name, std::string_view word,
                             const Text255& range) const {
  const Text255 prefix = name.empty() ? text("line ", lastLine(), ": ", kind, " ")
                                      : text("line ", lastLine(), ": ", name, " = ");
  streamFail(ResultCode::WrongAnswer, withWord(prefix, word, range.view()));
}

struct InputStream::RunSource {
  InputStream& stream;
  std::uint64_t startLine = 0;
  bool copied = false;

  std::span<const std::uint8_t> window() {
    stream.loadLookAhead();
    return stream.window();
  }
  void skip(std::size_t n) { stream.skipBytes(n); }
  // A run copied goes on past the buffer its line ends are counted in.
  void copying() {
    startLine = stream.line();
    stream.markWordLine(startLine);
    copied = true;
  }
};

template <typename InRun>
std::string_view InputStream::takeRun(InRun inRun, bool inPlace, std::string_view what) {
  RunSource source{*this};
  const tokens::TakenRun run = tokens::takeRun(
      source, inRun, MaxWordLength, inPlace ? tokens::InPlace::WhereItEnds : tokens::InPlace::Never,
      longWord_, longWordCapacity_);
  if (run.outOfMemory)
    streamFail(ResultCode::Fail, text("line ", source.startLine, ": out of memory for a ", what));
  if (!run.whole) {
    streamFail(ResultCode::PresentationError,
               text("line ", source.startLine, ": ", what, " longer than ", MaxWordLength, " bytes"));
  }
  // A run left in place ends just before the look-ahead.
  if (!source.copied) markWordEnd();
  return run.bytes;
}

std::string_view InputStream::takeWord(std::string_view expected) {
  if (longWordCapacity_ > KeptLongWord) StreamInternals::releaseLongWord(*this);
  if (seekEnd()) {
    failIfNeverOpened();
    // A program that answers through a pipe and stops has not answered.
    const Text255 place = endOfDataPlace();
    if (pipe_) {
      streamFail(ResultCode::WrongAnswer, text(place, ": expected ", expected,
                                               ", found the end of the solution's output (the solution may have ended or crashed)"));
    }
    streamFail(ResultCode::PresentationError, text(place, ": expected ", expected, ", found end of file"));
  }
  // Where a blank follows in the buffer, consuming up to it refills nothing,
  // so the word can stay where it is.
  return takeRun(isWordByte, true, "word");
}

std::string_view InputStream::readWord() { return takeWord("a word"); }

std::int64_t InputStream::readIntInGeneral(std::int64_t min, std::int64_t max, unsigned quickLength) {
  if (min > max) finish(ResultCode::Fail, text("readInt: empty range [", min, ", ", max, "]"));
  // The quick scan read from the look-ahead past up to two blanks, as here.
  // Where it began at the word and all it could read was data, what it found
  // is the verdict: an integer it found (the blank after it being data, it
  // could be consumed) was out of the range, and a word where it found none
  // is no integer.
  const std::span<const std::uint8_t> bytes = window();
  std::size_t blanks = 0;
  if (!bytes.empty() && isBlankByte(bytes[0])) blanks = bytes.size() > 1 && isBlankByte(bytes[1]) ? 2 : 1;
  const bool decided = blanks + detail::QuickIntegerRoom < bytes.size() && !isBlankByte(bytes[blanks]);
  const std::string_view word = takeWord("an integer");
  if (decided && quickLength != 0) integerOutOfRange(word, min, max);
  // A word the scan did not see whole: scanned once, here.
  const tokens::ScannedInteger scanned =
      decided ? tokens::ScannedInteger{false, 0} : tokens::scanInteger(word);
  if (!scanned.valid) notAnInteger(word, min, max);
  if (scanned.value < min || scanned.value > max) integerOutOfRange(word, min, max);
  return scanned.value;
}

void InputStream::notAnInteger(std::string_view word, std::int64_t min, std::int64_t max) const {
  // Why is worked out only now, the read having failed.
  const tokens::IntegerForm form = tokens::integerForm(word);
  // An integer's form with more digits than int64 holds is a value, out of
  // any range a checker can give.
  if (form == tokens::IntegerForm::BeyondInt64) integerOutOfRange(word, min, max);
  malformed("an integer", word, tokens::integerFormReason(form));
}

void InputStream::integerOutOfRange(std::string_view word, std::int64_t min, std::int64_t max) const {
  const Text255 range = text(" is out of range [", min, ", ", max, "]");
  if (intName_.empty() || intElement_ == 0) outOfRange("integer", intName_, word, range);
  outOfRange("integer", text(intName_, "[", intElement_, "]").view(), word, range);
}

std::int64_t InputStream::readInt(std::int64_t min, std::int64_t max, std::string_view name) {
  if (min > max) finish(ResultCode::Fail, text("readInt: empty range [", min, ", ", max, "]"));
  // Named for the general path's messages, which alone need it.
  intName_ = name;
  const std::int64_t value = readInt(min, max);
  intName_ = {};
  return value;
}

std::vector<std::int64_t> InputStream::readInts(std::int64_t count, std::int64_t min, std::int64_t max,
                                                std::string_view name) {
  if (count < 0) finish(ResultCode::Fail, text("readInts: negative count ", count));
  if (min > max) finish(ResultCode::Fail, text("readInts: empty range [", min, ", ", max, "]"));
  // Read into the stream's own memory first: a run that ends on a bad
  // number leaves no vector behind, as no frame of the library may. It grows
  // as the numbers come, since a count from a file may be far beyond the
  // numbers there are.
  intName_ = name;
  for (std::int64_t i = 0; i < count; ++i) {
    // Counted from 1 in the messages, as a statement counts: a[1] is the first.
    intElement_ = i + 1;
    const std::int64_t value = readInt(min, max);
    const auto at = static_cast<std::size_t>(i);
    if (at == intsCapacity_ && !holdInts(at + 1, static_cast<std::size_t>(count))) {
      streamFail(ResultCode::Fail, text("line ", lastLine(), ": out of memory for ", count, " integers"));
    }
    ints_[at] = value;
  }
  intName_ = {};
  intElement_ = 0;
  return std::vector<std::int64_t>(ints_, ints_ + count);
}

bool InputStream::holdInts(std::size_t size, std::size_t count) {
  return tokens::grow(ints_, intsCapacity_, size, count, tokens::LeastInts);
}

void InputStream::expectWord(std::string_view expected, Letters letters) {
  // Cut to leave room in the message for the word found.
  const Text255 quoted = withWord("\"", expected, "\"", ExpectedWordRoom);
  const std::string_view word = takeWord(quoted.view());
  if (!sameWord(word, expected, letters)) {
    streamFail(ResultCode::PresentationError,
               withWord(text("line ", lastLine(), ": expected ", quoted, ", found \""), word, "\""));
  }
}

std::string_view InputStream::readLongLine() {
  if (longWordCapacity_ > KeptLongWord) StreamInternals::releaseLongWord(*this);
  loadLookAhead();
  if (atEnd()) {
    failIfNeverOpened();
    return {};
  }
  const std::span<const std::uint8_t> bytes = window();
  const std::size_t length = tokens::runLength(bytes.data(), bytes.size(), isLineByte);
  // The line end and the byte after it in the buffer: consuming them refills
  // nothing, so the line can stay where it is.
  const std::size_t ending =
      length + 1 < bytes.size() && bytes[length] == '\r' && bytes[length + 1] == '\n' ? 2 : 1;
  if (length + ending < bytes.size()) {
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), length);
    // Marked before its line end is taken, which the position after it
    // would count.
    skipBytes(length);
    markWordEnd();
    skipBytes(ending);
    return text;
  }
  const std::string_view longLine = takeRun(isLineByte, false, "line");
  skipLine();
  return longLine;
}

}  // namespace checklib
