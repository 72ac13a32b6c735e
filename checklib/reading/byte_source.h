// The one source of bytes under the checker's streams and the validator: a
// buffered reader of one file, standard input or pipe over the platform, with
// the rule that the data ends at the physical end or just before the first
// 0x1A byte (or, where the judge reads files to their physical end, only
// there). Bytes are delivered unchanged; nothing is translated.
//
// Each refill is one read of the platform: what a short read gives (the bytes
// a pipe holds so far) is delivered at once, and the buffer is never filled
// by reading again, so a reader that asks for no more bytes never waits for
// them.
#ifndef CHECKLIB_READING_BYTE_SOURCE_H_
#define CHECKLIB_READING_BYTE_SOURCE_H_

#include <array>        // the buffer
#include <cstddef>      // std::size_t
#include <cstdint>      // std::uint8_t, std::intptr_t: a descriptor or a system handle
#include <span>         // a chunk's room
#include <string_view>  // names

namespace checklib::platform {
// Why a file could not be opened (platform/platform.h); only named here, so
// that the byte source's users need not see the platform.
enum class OpenStatus : int;
enum class IoStatus : int;
}  // namespace checklib::platform

namespace checklib::reading {

// Where a file's data ends: at its first 0x1A byte or its physical end,
// whichever comes first, or only at its physical end, 0x1A being data.
enum class DataEnd : int { AtMarker = 0, AtPhysicalEnd = 1 };

// What takes a pipe's chunks in the platform's place, for a reader that has
// work of its own to do while a read waits (an interactor sends what it has
// queued). It reads as the platform's readChunk does.
class ChunkReader {
 public:
  virtual platform::IoStatus readChunk(std::intptr_t handle, std::span<std::uint8_t> into, std::size_t& got) = 0;

 protected:
  ~ChunkReader() = default;
};

class ByteSource {
 public:
  static constexpr std::size_t BufferSize = 1 << 16;
  // The padding around the data, which scans may read as if it were there,
  // data or not, and which is never data. ReadBehind bytes before the
  // buffer's first byte, so that a scan can load a whole vector that ends
  // inside the data; they stay zero. ReadAhead bytes after its last one, so
  // that from any unconsumed byte a scan can load the ReadAhead bytes that
  // follow buffered() without testing where the buffer ends, and then look
  // only at what is data. Every scan that reads past the data asserts at
  // compile time that these cover it.
  static constexpr std::size_t ReadBehind = 16;
  static constexpr std::size_t ReadAhead = 32;
  // The byte just after the data, at buffered()[bufferedSize()], whatever
  // the data: neither a digit nor a blank nor a printable byte, so that a
  // scan of digits, of a word or for a separator stops there without a test
  // of where the data ends. Past it lie bytes left from earlier chunks, then
  // the padding, which stays zero.
  static constexpr std::uint8_t Sentinel = 0;

  constexpr ByteSource() = default;
  ByteSource(const ByteSource&) = delete;
  ByteSource& operator=(const ByteSource&) = delete;

  // Why `name` could not be opened as a readable file, or Ok; a file that
  // failed to open reads as empty.
  platform::OpenStatus open(std::string_view name, DataEnd dataEnd = DataEnd::AtMarker);
  // The same for the standard input.
  platform::OpenStatus openStandardInput(DataEnd dataEnd = DataEnd::AtMarker);
  // Reads `handle`, opened for reading by the platform (a pipe's end), from
  // where it is; closed by close().
  void attach(std::intptr_t handle, DataEnd dataEnd);
  // Later chunks are read through `reader` (which must outlive the reads),
  // or the platform again when null.
  void readThrough(ChunkReader* reader) { reader_ = reader; }
  bool isOpen() const { return open_; }
  // Whether a 0x1A byte ends the data (DataEnd::AtMarker).
  bool markerEndsData() const { return markerEndsData_; }
  // Closes the file if it is open; errors are ignored.
  void close();

  // True once the data is exhausted. May read from the file: an I/O error
  // makes it true and sets failed(), and it stays so.
  bool atEnd() { return next_ == end_ && !refill(); }
  bool failed() const { return failed_; }
  // Whether no more is read: the physical end or a 0x1A has been met, or
  // an error; what is buffered may still be unconsumed.
  bool dataEnded() const { return dataEnded_; }

  // The next byte; only after atEnd() returned false.
  std::uint8_t takeByte() { return buffer_[ReadBehind + next_++]; }

  // The bytes buffered and not yet taken, for callers that scan in bulk;
  // consume(n) takes n of them. The byte last taken stays just before
  // buffered() until the buffer is refilled, which happens only in an
  // atEnd() call that finds nothing buffered.
  const std::uint8_t* buffered() const { return buffer_.data() + ReadBehind + next_; }
  std::size_t bufferedSize() const { return end_ - next_; }
  // consume(n) if n bytes are buffered; else nothing.
  bool consumeIfBuffered(std::size_t n) {
    const std::size_t next = next_ + n;
    if (next > end_) return false;
    next_ = next;
    return true;
  }
  void consume(std::size_t n) { next_ += n; }
  // Where buffered() is, as a count of bytes from the buffer's start, and the
  // byte at such a count; valid until the buffer is refilled.
  std::size_t position() const { return next_; }
  const std::uint8_t* at(std::size_t position) const { return buffer_.data() + ReadBehind + position; }
  // Where buffered() is in the whole data, from 0 at the first byte read.
  std::uint64_t offset() const { return base_ + next_; }

  // For a bulk scan that classifies every byte it passes and so finds a
  // 0x1A itself: the buffered bytes and the byte before them are moved to
  // the buffer's start and one more chunk is read after them, which is not
  // searched for the marker. One read, as refill() makes; a pipe's reader,
  // which may not wait for bytes it has not asked for, does not call it.
  // False, with nothing moved, when more than `keepAtMost` bytes are
  // buffered or the data has ended; false, the bytes moved, when nothing
  // is read (the end of data or an error: failed() says which). After
  // true, the caller takes bytes it has seen to be no 0x1A and calls
  // searchFrom() before any other read. Positions change when the bytes
  // move; offset() does not.
  bool readMoreUnsearched(std::size_t keepAtMost);
  // Searches the unsearched bytes from `position` on (those before it are
  // the caller's, seen to be no 0x1A) and ends the data at the first 0x1A.
  void searchFrom(std::size_t position);

 private:
  // Reads the next chunk; false at the end of data or on an error.
  bool refill();
  // One read of the platform (or reader_) into the buffer from `at` to its
  // end: the bytes got, 0 at the end of data or on an error, which end the
  // data (an error sets failed() too).
  std::size_t readChunkAt(std::size_t at);
  // Ends the data at the first 0x1A from `position` on, where the marker
  // ends data; everything is searched then.
  void endAtMarkerFrom(std::size_t position);
  // Binds an opened handle, or sets the file up as empty.
  platform::OpenStatus bind(platform::OpenStatus status, std::intptr_t handle, DataEnd dataEnd);
  // Empties the buffer, the sentinel at its start.
  void clear();

  std::intptr_t handle_ = 0;
  ChunkReader* reader_ = nullptr;
  bool open_ = false;
  std::size_t next_ = 0;
  std::size_t end_ = 0;
  std::uint64_t base_ = 0;  // the offset of the buffer's first byte
  // Below end_ only between readMoreUnsearched() and searchFrom(): the
  // bytes from here on may hold a 0x1A that ends the data.
  std::size_t searchedTo_ = 0;
  bool dataEnded_ = false;  // the physical end or a 0x1A was met; never read again
  bool markerEndsData_ = true;
  bool failed_ = false;
  // Last, so that a read past the padding leaves the object, where the
  // address sanitizer sees it.
  std::array<std::uint8_t, ReadBehind + BufferSize + ReadAhead> buffer_{};
};

}  // namespace checklib::reading

#endif  // CHECKLIB_READING_BYTE_SOURCE_H_
