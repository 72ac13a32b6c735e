/*
 * Delivers a file's bytes from one fixed buffer, a platform read at a time. next_ and end_ count
 * from the byte after the ReadBehind padding, and base_ turns them into offsets in the whole data.
 * Opening passes through bind(), which resets this state; afterwards an atEnd() that finds nothing
 * buffered calls refill(). A read error ends the data as the physical end does, with failed_ set
 * as well.
 */
#include "checklib/reading/byte_source.h"

#include <cstring>
#include <span>

#include "platform/platform_internal.h"

namespace checklib::reading {

using platform::OpenStatus;

// Written at the data's end, which for a full chunk is the padding's first
// byte: the padding stays zero.
static_assert(ByteSource::Sentinel == 0);

OpenStatus ByteSource::open(std::string_view name, DataEnd dataEnd) {
  close();
  platform::FileHandle handle = 0;
  const OpenStatus status = platform::platform().openForReading(name, handle);
  return bind(status, handle, dataEnd);
}

OpenStatus ByteSource::openStandardInput(DataEnd dataEnd) {
  close();
  platform::FileHandle handle = 0;
  const OpenStatus status = platform::platform().openStandardInput(handle);
  return bind(status, handle, dataEnd);
}

void ByteSource::attach(std::intptr_t handle, DataEnd dataEnd) {
  close();
  // close() returns early when nothing is open, so a reader set before would survive it.
  reader_ = nullptr;
  bind(OpenStatus::Ok, handle, dataEnd);
}

OpenStatus ByteSource::bind(OpenStatus status, std::intptr_t handle, DataEnd dataEnd) {
  clear();
  base_ = 0;
  dataEnded_ = failed_ = false;
  markerEndsData_ = dataEnd == DataEnd::AtMarker;
  if (status != OpenStatus::Ok) {
    // open_ stays false and failed_ too: atEnd() is true at once, without a read.
    dataEnded_ = true;
    return status;
  }
  handle_ = handle;
  open_ = true;
  return OpenStatus::Ok;
}

void ByteSource::clear() {
  next_ = end_ = searchedTo_ = 0;
  buffer_[ReadBehind] = Sentinel;
}

void ByteSource::close() {
  if (!open_) return;
  platform::platform().closeForReading(handle_);
  reader_ = nullptr;
  open_ = false;
  dataEnded_ = true;
  clear();
}

std::size_t ByteSource::readChunkAt(std::size_t at) {
  const std::span<std::uint8_t> room(buffer_.data() + ReadBehind + at, BufferSize - at);
  std::size_t got = 0;
  const platform::IoStatus status =
      reader_ != nullptr ? reader_->readChunk(handle_, room, got) : platform::platform().readChunk(handle_, room, got);
  if (status != platform::IoStatus::Ok) {
    failed_ = dataEnded_ = true;
    return 0;
  }
  if (got > room.size()) got = room.size();  // a platform that overstates is not trusted
  if (got == 0) dataEnded_ = true;
  return got;
}

bool ByteSource::refill() {
  if (dataEnded_ || !open_) return false;
  // Everything buffered has been taken by now, so offset() stays the same: with end_ at 500, base_
  // grows by 500 while next_ returns to 0.
  base_ += end_;
  clear();
  end_ = readChunkAt(0);
  if (end_ == 0) return false;
  endAtMarkerFrom(0);
  // A chunk that begins with the marker holds no data, although bytes were read.
  return end_ != 0;
}

void ByteSource::endAtMarkerFrom(std::size_t position) {
  // A 0x1A byte ends the data; nothing at or after it is ever delivered.
  const std::uint8_t* const data = buffer_.data() + ReadBehind;
  if (const void* marker = markerEndsData_ ? std::memchr(data + position, 0x1A, end_ - position) : nullptr) {
    // With 10 bytes and 0x1A at index 4, end_ becomes 4 and the sentinel below overwrites the
    // marker.
    end_ = static_cast<std::size_t>(static_cast<const std::uint8_t*>(marker) - data);
    dataEnded_ = true;
  }
  searchedTo_ = end_;
  buffer_[ReadBehind + end_] = Sentinel;
}

bool ByteSource::readMoreUnsearched(std::size_t keepAtMost) {
  // The byte before buffered() moves with the rest: it is a stream's
  // look-ahead.
  const std::size_t kept = end_ - next_ + 1;
  if (dataEnded_ || !open_ || next_ == 0 || kept > keepAtMost + 1) return false;
  std::uint8_t* const data = buffer_.data() + ReadBehind;
  std::memmove(data, data + next_ - 1, kept);
  // With next_ 100 and end_ 110, 11 bytes move to the start, base_ grows by 99 and next_ becomes
  // 1, so offset() is unchanged.
  base_ += next_ - 1;
  next_ = 1;
  end_ = searchedTo_ = kept;
  const std::size_t got = readChunkAt(kept);
  end_ += got;
  // Otherwise searchedTo_ stays at kept, where the new bytes begin, until searchFrom() is called.
  if (!markerEndsData_) searchedTo_ = end_;
  buffer_[ReadBehind + end_] = Sentinel;
  return got != 0;
}

void ByteSource::searchFrom(std::size_t position) {
  if (searchedTo_ == end_) return;
  endAtMarkerFrom(position > searchedTo_ ? position : searchedTo_);
}

}  // namespace checklib::reading
