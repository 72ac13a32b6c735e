#include "checklib/reading/text_file.h"

#include <cstring>
#include <span>

#include "platform/platform_internal.h"

namespace checklib::platform {

OpenStatus TextFile::open(std::string_view name, DataEnd dataEnd) {
  close();
  FileHandle handle = 0;
  const OpenStatus status = platform().openForReading(name, handle);
  return bind(status, handle, dataEnd);
}

OpenStatus TextFile::openStandardInput(DataEnd dataEnd) {
  close();
  FileHandle handle = 0;
  const OpenStatus status = platform().openStandardInput(handle);
  return bind(status, handle, dataEnd);
}

OpenStatus TextFile::bind(OpenStatus status, FileHandle handle, DataEnd dataEnd) {
  next_ = end_ = 0;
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

void TextFile::close() {
  if (!open_) return;
  platform().closeForReading(handle_);
  open_ = false;
  dataEnded_ = true;
  next_ = end_ = 0;
}

bool TextFile::refill() {
  if (dataEnded_) return false;
  const std::span<std::uint8_t> data(buffer_.data() + ReadBehind, BufferSize);
  std::size_t got = 0;
  if (platform().readChunk(handle_, data, got) != IoStatus::Ok) {
    failed_ = dataEnded_ = true;
    return false;
  }
  if (got > data.size()) got = data.size();  // a platform that overstates is not trusted
  next_ = 0;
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
  return end_ != 0;
}

}  // namespace checklib::platform
