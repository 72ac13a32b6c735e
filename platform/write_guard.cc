#include "platform/write_guard.h"

namespace checklib::platform {

void WriteGuard::protect(const FoundFile& found) {
  if (found.status == OpenStatus::Ok) {
    rememberRead(found.identity);
  } else if (found.status != OpenStatus::Absent) {
    unidentified_ = true;  // a loop of links, a name too long, no permission on the way
  }
}

// With a file to protect that could not be identified, the file to write
// may be that file: one that holds bytes, and that this run has not created
// itself, is not even opened. A new or empty file loses nothing.
bool WriteGuard::mayOpen(const FoundFile& found) const {
  if (!unidentified_) return true;
  if (found.status != OpenStatus::Ok) return found.status == OpenStatus::Absent;
  return found.empty || wasCreated(found.identity);
}

void WriteGuard::rememberCreated(const FileIdentity& file) {
  if (createdCount_ < created_.size()) created_[createdCount_++] = file;
}

bool WriteGuard::wasRead(const FileIdentity& file) const {
  if (readCount_ > read_.size()) return true;
  for (std::size_t i = 0; i < readCount_; ++i) {
    if (read_[i] == file) return true;
  }
  return false;
}

// Past the table's size a file counts as not created here: it is kept.
bool WriteGuard::wasCreated(const FileIdentity& file) const {
  for (std::size_t i = 0; i < createdCount_; ++i) {
    if (created_[i] == file) return true;
  }
  return false;
}

}  // namespace checklib::platform
