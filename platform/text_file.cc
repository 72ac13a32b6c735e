#include "platform/text_file.h"

#include <cstring>

namespace checklib::platform {

OpenStatus TextFile::open(std::string_view name) {
  close();
  next_ = end_ = 0;
  dataEnded_ = failed_ = false;
  FileHandle handle = 0;
  const OpenStatus status = platform().openForReading(name, handle);
  if (status != OpenStatus::Ok) {
    dataEnded_ = true;
    return status;
  }
  handle_ = handle;
  open_ = true;
  return OpenStatus::Ok;
}

void TextFile::close() {
  if (!open_) return;
  platform().closeForReading(handle_);
  open_ = false;
  dataEnded_ = true;
  next_ = end_ = 0;
}

bool TextFile::refill() {
  if (dataEnded_) return false;
  std::size_t got = 0;
  if (platform().readChunk(handle_, buffer_, got) != IoStatus::Ok) {
    failed_ = dataEnded_ = true;
    return false;
  }
  if (got > buffer_.size()) got = buffer_.size();  // a platform that overstates is not trusted
  next_ = 0;
  end_ = got;
  if (got == 0) {
    dataEnded_ = true;
    return false;
  }
  // A 0x1A byte ends the data; nothing at or after it is ever delivered.
  if (const void* marker = std::memchr(buffer_.data(), 0x1A, got)) {
    end_ = static_cast<std::size_t>(static_cast<const std::uint8_t*>(marker) - buffer_.data());
    dataEnded_ = true;
  }
  return end_ != 0;
}

}  // namespace checklib::platform
