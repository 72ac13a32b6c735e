// The bodies of InputStream's calls that run for every word, number or run
// of lines a checker reads: inline, so that they are compiled into the
// checker with its constant ranges, and kept here so that checklib.h shows
// the calls and their contracts only. Included by checklib.h, at its end.
#ifndef CHECKLIB_DETAIL_INPUT_STREAM_INLINE_H_
#define CHECKLIB_DETAIL_INPUT_STREAM_INLINE_H_

#include <cstddef>  // std::size_t
#include <cstdint>  // the fixed-width integers
#include <span>     // the windows of a bulk scan

#include "checklib/detail/quick_scan.h"

namespace checklib {

inline bool InputStream::seekEnd() {
  // Most calls meet no blank or one (the line end after a number or an
  // answer) and then the next word, in the buffer.
  if (!detail::isBlankByte(current_)) return atEnd();
  if (file_.bufferedSize() != 0) [[likely]] {
    if (const std::uint8_t next = *file_.buffered(); !detail::isBlankByte(next)) [[likely]] {
      file_.consume(1);
      current_ = next;
      return false;
    }
  }
  return seekEndOverBlanks();
}

[[gnu::always_inline]] inline std::int64_t InputStream::readInt(std::int64_t min, std::int64_t max) {
  // Most numbers lie whole in the buffer, a blank or two after the last one:
  // they are taken here, words being read past the data into the buffer's
  // padding where they reach it, and kept only if the blank after them is
  // data (which at the end of data, EndMarker the look-ahead, nothing is). A
  // buffer edge or any doubt goes to the general path, which reports what is
  // wrong from what the scan found where that is all data, and reads the
  // word once more only where it is not. The scan reads from the look-ahead (one
  // byte before buffered()), past up to two blanks, QuickIntegerRoom bytes
  // on, and QuickIntegerBehind before that.
  static_assert(reading::ByteSource::ReadBehind >= 1 + detail::QuickIntegerBehind);
  static_assert(reading::ByteSource::ReadAhead >= 1 + detail::QuickIntegerRoom);
  // The blanks are skipped by branches, each count of them a scan of its
  // own, so that the scan's loads wait for no test of a blank: its start is
  // known as soon as the buffer's place is.
  if (!detail::isBlankByte(current_)) return readIntAfterBlanks(0, min, max);
  if (!detail::isBlankByte(file_.buffered()[0])) [[likely]] return readIntAfterBlanks(1, min, max);
  return readIntAfterBlanks(2, min, max);
}

[[gnu::always_inline]] inline std::int64_t InputStream::readIntAfterBlanks(std::size_t blanks, std::int64_t min,
                                                                           std::int64_t max) {
  const auto general = [this, min, max](unsigned length, std::uint8_t) {
    return readIntInGeneral(min, max, length);
  };
  const auto taken = [this, min, max, blanks](std::int64_t value, unsigned length, std::uint8_t after) {
    // Consumed up to the blank after it, which becomes the look-ahead.
    if (!file_.consumeIfBuffered(blanks + length)) [[unlikely]] return readIntInGeneral(min, max, length);
    current_ = after;
    lastWordEnd_ = file_.position();
    return value;
  };
  return detail::scanInteger(file_.buffered() - 1 + blanks, min, max, taken, general);
}

inline void InputStream::skipBytes(std::size_t n) {
  if (n - 1 >= window().size()) return skipNothingOrFail(n);
  file_.consume(n - 1);
  advance();
}

inline void InputStream::skipBytes(std::size_t n, std::uint64_t lineEnds) {
  // The bulk paths call this between refills, with nothing consumed since
  // the last count: then the caller's count is all there is to add.
  const std::uint8_t* const start = file_.buffered() - 1;
  if (current_ == EndMarker || n - 1 > file_.bufferedSize() || countedTo_ != start || crPending_) [[unlikely]] {
    return skipCountedBytes(n, lineEnds);
  }
  lineEnds_ += lineEnds;
  countedTo_ = start + n;
  file_.consume(n - 1);
  advance();
}

namespace detail {

// What a bulk scan takes from the start of a window: bytes, and the line
// ends among them as skipBytes(n, lineEnds) takes them.
struct BulkTaken {
  std::size_t bytes = 0;
  std::uint64_t lineEnds = 0;
};

// For the bundled checker's bulk scans, which classify every byte they take
// and take no 0x1A: two streams' windows, each with one more chunk read
// after it where it held fewer than RefillBelow bytes. Those chunks are
// not searched for the end marker beforehand: the scan's own test of each
// byte does that for what it takes, and the rest is searched after it. A
// window the scan decides nothing in is thus scanned across a buffer edge,
// and a file's bytes are passed once. Not for setters: window() and
// skipBytes() are their calls, which see data only.
class BulkReading {
 public:
  static constexpr std::size_t RefillBelow = 4096;

  // `scan(first, second)` returns what it takes of each window, a
  // std::pair of BulkTaken; false if it took nothing from `first`. Until
  // the data has ended, each window is given without its last byte, so that
  // what is taken never empties a buffer: the next chunk is then read here,
  // unsearched, and not by a refill of the reads in between.
  template <typename Scan>
  static bool scanTwo(InputStream& first, InputStream& second, Scan scan) {
    readMoreIfShort(first);
    readMoreIfShort(second);
    const auto taken = scan(shownWindow(first), shownWindow(second));
    take(first, taken.first);
    take(second, taken.second);
    return taken.first.bytes != 0;
  }

 private:
  static std::span<const std::uint8_t> shownWindow(const InputStream& stream) {
    const std::span<const std::uint8_t> window = stream.window();
    if (window.empty() || stream.file_.dataEnded()) return window;
    return window.first(window.size() - 1);
  }
  static void readMoreIfShort(InputStream& stream);
  // Takes what the scan took, searching the rest; the stream is then read
  // as any other.
  static void take(InputStream& stream, BulkTaken taken);
};

}  // namespace detail

}  // namespace checklib

#endif  // CHECKLIB_DETAIL_INPUT_STREAM_INLINE_H_
