#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "checklib/checklib.h"
#include "checklib/reading/input_stream_internal.h"
#include "checklib/reading/line_feeds.h"
#include "checklib/verdict/finish_internal.h"
#include "checklib/verdict/run_settings_internal.h"
#include "platform/contract.h"
#include "platform/platform.h"

namespace checklib {

// Set up before the program runs: no start-up cost, whatever the buffer size.
constinit InputStream inputFile;
constinit InputStream outputFile;
constinit InputStream answerFile;

void InputStream::open(std::string_view fileName, StreamRole streamRole) {
  open(fileName, streamRole, fileName);
}

void InputStream::open(std::string_view fileName, StreamRole streamRole, std::string_view shownName) {
  nameCopy_.assign(shownName);
  openNamed(fileName, streamRole, nameCopy_.view());
}

void InputStream::openNamed(std::string_view fileName, StreamRole streamRole, std::string_view shownName) {
  pipe_ = false;
  bindOpened(file_.open(fileName, runSettings.dataEnd), streamRole, shownName);
}

void InputStream::openPipe(std::intptr_t handle, StreamRole streamRole, std::string_view shownName) {
  pipe_ = true;
  file_.attach(handle, runSettings.dataEnd);
  bindOpened(platform::OpenStatus::Ok, streamRole, shownName);
}

void InputStream::bindOpened(platform::OpenStatus status, StreamRole streamRole, std::string_view shownName) {
  name_ = shownName;
  role_ = streamRole;
  current_ = EndMarker;
  unloaded_ = true;
  lfAfterCr_ = false;
  if (longWord_ != nullptr) StreamInternals::releaseLongWord(*this);
  opened_ = status == platform::OpenStatus::Ok;
  countedTo_ = file_.buffered();
  lineEnds_ = 0;
  crPending_ = false;
  lastWordEnd_ = NoWordEnd;
  lastWordLine_ = 0;
  endedOnLineEnd_ = false;
  intName_ = {};
  intElement_ = 0;
  if (status != platform::OpenStatus::Ok) {
    // Only what the contestant's program made is the contestant's fault; a
    // jury file that is absent reads as empty (its answer may be optional),
    // one that is there but unreadable stops the judging, and so does a
    // system that fails.
    if (status == platform::OpenStatus::SystemFault)
      streamFail(ResultCode::Fail, "Read error" + Text255(name_));
    if (role_ == StreamRole::Output)
      streamFail(ResultCode::PresentationError, "File not found " + Text255(name_));
    if (status != platform::OpenStatus::Absent) streamFail(ResultCode::Fail, "Read error" + Text255(name_));
    return;
  }
  // The first byte is loaded now, or in a pipe when a read asks for it.
  current_ = UnloadedLookAhead;
  if (pipe_) return;
  unloaded_ = false;
  loadAfterRefill();
}

void InputStream::advanceOverRefill(bool loading) {
  // Every buffered byte is consumed now, and the refill replaces them.
  if (lastWordEnd_ != NoWordEnd) settleLastWord();
  countLineEnds(file_.buffered());
  if (pipe_ && !loading) {
    // A pipe's next byte may be sent only once the reader has answered what
    // came before it: it is read when a read asks for it.
    current_ = UnloadedLookAhead;
    unloaded_ = true;
    return;
  }
  loadAfterRefill();
}

void InputStream::loadAfterRefill() {
  for (;;) {
    // Kept before the refill replaces it: at the end of data, the last byte.
    const std::uint8_t last = file_.buffered()[-1];
    endedOnLineEnd_ = last == '\n' || last == '\r';
    if (file_.atEnd()) {
      if (file_.failed()) streamFail(ResultCode::Fail, "Read error" + Text255(name_));
      current_ = EndMarker;
      unloaded_ = true;
      lfAfterCr_ = false;
      countedTo_ = file_.buffered();
      return;
    }
    countedTo_ = file_.buffered();
    // The LF of a CR LF that skipLine() took is consumed, and counted later
    // as the CR's line end.
    if (lfAfterCr_) {
      lfAfterCr_ = false;
      if (*file_.buffered() == '\n') {
        file_.consume(1);
        if (file_.bufferedSize() == 0) {
          countLineEnds(file_.buffered());
          continue;
        }
      }
    }
    break;
  }
  current_ = file_.takeByte();
  unloaded_ = false;
}

std::uint8_t InputStream::nextCharOverRefill() {
  loadLookAhead();
  const std::uint8_t taken = current_;
  if (!atEnd()) advance();
  return taken;
}

void InputStream::skipNothingOrFail(std::size_t n) const {
  if (n == 0) return;
  finish(ResultCode::Fail, text("skipBytes(", n, ") beyond the ", window().size(), " bytes of the window") +
                               (role_ == StreamRole::Output ? Text255() : " (" + Text255(name_) + ")"));
}

void InputStream::countLineEndsUpTo(const std::uint8_t* end) const {
  const std::uint8_t* from = countedTo_;
  const auto size = static_cast<std::size_t>(end - from);
  std::uint64_t ends = 0;
  if (crPending_ && from[0] != '\n') ++ends;
  // Every run over a big file pays for this. CRs are rare, so lone ones (a
  // CR whose next byte, within the range, is not a LF) are looked for only
  // from the first CR on.
  ends += countLineFeeds(from, size);
  if (const void* cr = std::memchr(from, '\r', size - 1); cr != nullptr) {
    for (auto i = static_cast<std::size_t>(static_cast<const std::uint8_t*>(cr) - from); i + 1 < size; ++i)
      ends += static_cast<std::uint64_t>(from[i] != '\n' && endsLine(from[i], from[i + 1]));
  }
  crPending_ = from[size - 1] == '\r';
  lineEnds_ += ends;
  countedTo_ = end;
}

void InputStream::skipCountedBytes(std::size_t n, std::uint64_t lineEnds) {
  const std::span<const std::uint8_t> bytes = window();
  if (n - 1 >= bytes.size()) return skipNothingOrFail(n);
  // What was consumed before is counted first, a CR last among it decided by
  // the first skipped byte; the caller's count stands for the rest.
  countLineEnds(bytes.data());
  if (crPending_ && bytes[0] != '\n') ++lineEnds_;
  crPending_ = false;
  lineEnds_ += lineEnds;
  countedTo_ = bytes.data() + n;
  file_.consume(n - 1);
  advance();
}

std::uint64_t InputStream::line() const {
  // An unloaded look-ahead leaves nothing buffered uncounted.
  if (!unloaded_) countLineEnds(file_.buffered() - 1);
  // A CR last consumed ends a line unless the look-ahead is its LF.
  return lineEnds_ + (crPending_ && current_ != '\n' ? 2 : 1);
}

std::uint64_t InputStream::lineAt(const std::uint8_t* at) const {
  if (countedTo_ <= at) {
    countLineEnds(at);
    return lineEnds_ + (crPending_ && *at != '\n' ? 2 : 1);
  }
  // Counted past it already: the line ends between are taken off again. A
  // CR last among them was counted only if it is not pending (a caller of
  // skipBytes counted it by the byte after it, at countedTo_).
  std::uint64_t ends = 0;
  for (const std::uint8_t* p = at; p < countedTo_; ++p) {
    if (p + 1 == countedTo_ && *p == '\r' && crPending_) continue;
    ends += static_cast<std::uint64_t>(endsLine(*p, p[1]));
  }
  return lineEnds_ - ends + 1;
}

void InputStream::settleLastWord() {
  lastWordLine_ = lastLine();
  lastWordEnd_ = NoWordEnd;
}

std::uint64_t InputStream::lastLine() const {
  // The byte after the word was the look-ahead, just before position().
  return lastWordEnd_ != NoWordEnd ? lineAt(file_.at(lastWordEnd_) - 1) : lastWordLine_;
}

Text255 InputStream::endOfDataPlace() const {
  if (file_.offset() == 0) return Text255("line 1");
  return text("after line ", line() - (endedOnLineEnd_ ? 1 : 0));
}

void InputStream::failIfNeverOpened() const {
  if (neverOpened()) finish(ResultCode::Fail, NotStartedComment);
}

void InputStream::streamFail(ResultCode code, const Text255& message) const {
  // The stream's verdict, not the checker's: a team message given for
  // another one must not go with it.
  if (role_ == StreamRole::Output) finishByLibrary(code, message);
  finish(ResultCode::Fail, message + " (" + Text255(name_) + ")");
}

Text255 InputStream::readUntil(const CharSet& skip, const CharSet& stop) {
  const CharSet skipped = dataBytes(skip);
  const CharSet stopping = dataBytes(stop);
  loadLookAhead();
  while (!atEnd() && skipped.contains(current_)) advanceLoading();
  if (atEnd()) failIfNeverOpened();
  if (atEnd() && !stop.contains(EndMarker)) {
    streamFail(ResultCode::PresentationError, "Unexpected end-of-file");
  }
  Text255 text;
  while (!atEnd() && !stopping.contains(current_)) {
    if (text.full()) streamFail(ResultCode::PresentationError, "Line too long");
    text.push(current_);
    // The bytes after the look-ahead that are already buffered are taken in
    // one run, without an end-of-data test for each.
    const std::uint8_t* run = file_.buffered();
    const std::size_t room = std::min(file_.bufferedSize(), Text255::MaxLength - text.size());
    std::size_t taken = 0;
    while (taken < room && !stopping.contains(run[taken])) ++taken;
    text.append(std::string_view(reinterpret_cast<const char*>(run), taken));
    file_.consume(taken);
    advanceLoading();
  }
  return text;
}

template <typename Skipped>
void InputStream::skipWhile(Skipped skipped) {
  loadLookAhead();
  while (!atEnd() && skipped(current_)) {
    const std::uint8_t* run = file_.buffered();
    const std::size_t size = file_.bufferedSize();
    std::size_t taken = 0;
    while (taken < size && skipped(run[taken])) ++taken;
    file_.consume(taken);
    advanceLoading();
  }
}

void InputStream::skipChars(const CharSet& set) {
  const CharSet skipped = dataBytes(set);
  skipWhile([&skipped](std::uint8_t byte) { return skipped.contains(byte); });
}

bool InputStream::seekEndOverBlanks() {
  // skipChars(Blanks), with the set's test spelt out.
  skipWhile(isBlankByte);
  return atEnd();
}

void InputStream::skipLine() {
  loadLookAhead();
  while (!atEnd() && current_ != '\n' && current_ != '\r') advanceLoading();
  takeLineEnd();
}

void InputStream::takeLineEnd() {
  // In a pipe, the byte after the line end is not waited for: a LF after a
  // CR that ends what has come so far is taken when it comes.
  if (current_ == '\r') {
    advance();
    if (lookAheadUnloaded()) [[unlikely]] {
      lfAfterCr_ = true;
      return;
    }
  }
  if (current_ == '\n') advance();
}

Text255 InputStream::readLine() {
  Text255 text = readUntil(CharSet{}, LineEnds);
  // Stopped at a line end, or at the end of data.
  takeLineEnd();
  return text;
}

namespace detail {

void BulkReading::readMoreIfShort(InputStream& stream) {
  // A pipe's reader may not wait for bytes it was not asked for; an
  // unloaded stream has no window to go on with.
  if (stream.pipe_ || stream.unloaded_ || stream.window().size() >= RefillBelow) return;
  // The move keeps the look-ahead and what follows it: what lies before is
  // counted and the last word's line settled first.
  if (stream.lastWordEnd_ != InputStream::NoWordEnd) stream.settleLastWord();
  stream.countLineEnds(stream.file_.buffered() - 1);
  stream.file_.readMoreUnsearched(RefillBelow);
  // Moved or not, the count has reached the look-ahead; a read error is
  // reported where the data read before it ends, as a refill's is.
  stream.countedTo_ = stream.file_.buffered() - 1;
}

void BulkReading::take(InputStream& stream, BulkTaken taken) {
  if (stream.unloaded_) return;
  CHECKLIB_ASSERT(taken.bytes <= stream.window().size());
  CHECKLIB_ASSERT(!stream.file_.markerEndsData() || std::memchr(stream.window().data(), 0x1A, taken.bytes) == nullptr);
  // The look-ahead is at position() - 1; the byte after the taken ones
  // becomes the next look-ahead, once the rest is searched.
  stream.file_.searchFrom(stream.file_.position() - 1 + taken.bytes);
  if (taken.bytes != 0) stream.skipBytes(taken.bytes, taken.lineEnds);
}

}  // namespace detail

}  // namespace checklib
