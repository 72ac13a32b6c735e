/*
 * Fills a fixed buffer one chunk at a time and marks where the data stops. Opening or attaching
 * first closes the previous file, then bind() resets the state; after that atEnd() calls refill()
 * whenever the buffered bytes are used up. Once dataEnded_ is set, nothing more is read until the
 * next bind().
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
  // close() returns early when nothing is open and then keeps the old reader, so it is dropped
  // here; readThrough() has to come after attach().
  reader_ = nullptr;
  bind(OpenStatus::Ok, handle, dataEnd);
}

OpenStatus ByteSource::bind(OpenStatus status, std::intptr_t handle, DataEnd dataEnd) {
  clear();
  base_ = 0;
  dataEnded_ = failed_ = false;
  markerEndsData_ = dataEnd == DataEnd::AtMarker;
  if (status != OpenStatus::Ok) {
    dataEnded_ = true;
    return status;
  }
  handle_ = handle;
  open_ = true;
  return OpenStatus::Ok;
}

void ByteSource::clear() {
  next_ = end_ = 0;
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

bool ByteSource::refill() {
  if (dataEnded_ || !open_) return false;
  // Must come before clear(), which zeroes end_: after one full chunk base_ goes from 0 to 65536,
  // and offset() runs on without a jump.
  base_ += end_;
  clear();
  const std::span<std::uint8_t> data(buffer_.data() + ReadBehind, BufferSize);
  std::size_t got = 0;
  const platform::IoStatus status =
      reader_ != nullptr ? reader_->readChunk(handle_, data, got) : platform::platform().readChunk(handle_, data, got);
  if (status != platform::IoStatus::Ok) {
    failed_ = dataEnded_ = true;
    return false;
  }
  if (got > data.size()) got = data.size();  // a platform that overstates is not trusted
  end_ = got;
  if (got == 0) {
    dataEnded_ = true;
    return false;
  }
  // A 0x1A byte ends the data; nothing at or after it is ever delivered.
  if (const void* marker = markerEndsData_ ? std::memchr(data.data(), 0x1A, got) : nullptr) {
    end_ = static_cast<std::size_t>(static_cast<const std::uint8_t*>(marker) - data.data());
    dataEnded_ = true;
  }
  buffer_[ReadBehind + end_] = Sentinel;
  // A marker as the chunk's first byte leaves end_ at 0, which reports the end although bytes were
  // read.
  return end_ != 0;
}

}  // namespace checklib::reading
