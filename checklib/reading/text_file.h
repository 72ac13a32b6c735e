// A buffered reader of one text file over the platform, with the rule that
// the data ends at the physical end of the file or just before its first 0x1A
// byte (or, where the judge reads files to their physical end, only there).
// Bytes are delivered unchanged; nothing is translated.
#ifndef PLATFORM_TEXT_FILE_H_
#define PLATFORM_TEXT_FILE_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/platform.h"

namespace checklib::platform {

// Where a file's data ends: at its first 0x1A byte or its physical end,
// whichever comes first, or only at its physical end, 0x1A being data.
enum class DataEnd : int { AtMarker = 0, AtPhysicalEnd = 1 };

class TextFile {
 public:
  static constexpr std::size_t BufferSize = 1 << 16;
  // The padding around the data, which scans may read as if it were there,
  // data or not, and which is never data. ReadBehind bytes before the
  // buffer's first byte, so that a scan can load a whole vector that ends
  // inside the data; they stay zero. ReadAhead bytes after its last one, so
  // that from any unconsumed byte a scan can load the ReadAhead bytes that
  // follow buffered() without testing where the buffer ends, and then look
  // only at what is data: the bytes between the data's end and the padding
  // are left from earlier chunks, the padding itself stays zero. Every scan
  // that reads past the data asserts at compile time that these cover it.
  static constexpr std::size_t ReadBehind = 16;
  static constexpr std::size_t ReadAhead = 32;

  constexpr TextFile() = default;
  TextFile(const TextFile&) = delete;
  TextFile& operator=(const TextFile&) = delete;

  // Why `name` could not be opened as a readable file, or Ok; a file that
  // failed to open reads as empty.
  OpenStatus open(std::string_view name, DataEnd dataEnd = DataEnd::AtMarker);
  // The same for the standard input.
  OpenStatus openStandardInput(DataEnd dataEnd = DataEnd::AtMarker);
  bool isOpen() const { return open_; }
  // Whether a 0x1A byte ends the data (DataEnd::AtMarker).
  bool markerEndsData() const { return markerEndsData_; }
  // Closes the file if it is open; errors are ignored.
  void close();

  // True once the data is exhausted. May read from the file: an I/O error
  // makes it true and sets failed(), and it stays so.
  bool atEnd() { return next_ == end_ && !refill(); }
  bool failed() const { return failed_; }

  // The next byte; only after atEnd() returned false.
  std::uint8_t takeByte() { return buffer_[ReadBehind + next_++]; }

  // The bytes buffered and not yet taken, for callers that scan in bulk;
  // consume(n) takes n of them. The byte last taken by takeByte() stays just
  // before buffered() until the buffer is refilled, which happens only in an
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

 private:
  // Reads the next chunk; false at the end of data or on an error.
  bool refill();
  // Binds an opened handle, or sets the file up as empty.
  OpenStatus bind(OpenStatus status, FileHandle handle, DataEnd dataEnd);

  FileHandle handle_ = 0;
  bool open_ = false;
  std::size_t next_ = 0;
  std::size_t end_ = 0;
  bool dataEnded_ = false;  // the physical end or a 0x1A was met; never read again
  bool markerEndsData_ = true;
  bool failed_ = false;
  // Last, so that a read past the padding leaves the object, where the
  // address sanitizer sees it.
  std::array<std::uint8_t, ReadBehind + BufferSize + ReadAhead> buffer_{};
};

}  // namespace checklib::platform

#endif  // PLATFORM_TEXT_FILE_H_
