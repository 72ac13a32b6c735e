// The rule that keeps the files a run reads: a file that the run has opened
// for reading or protected is never truncated for writing, whatever name
// leads to it (another path, a symbolic or a hard link); and once a file to
// protect could not be identified, no existing file that holds bytes and that
// the run did not create itself is opened for writing at all.
//
// It decides over what a system reports (which file a handle or a name leads
// to, whether it holds bytes) and calls no system itself, so every system's
// platform and the tests' fake keep files by this one rule. Internal: never
// installed.
#ifndef PLATFORM_WRITE_GUARD_H_
#define PLATFORM_WRITE_GUARD_H_

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/platform.h"  // OpenStatus

namespace checklib::platform {

// Which file a handle or a name leads to, for as long as the file exists: the
// device and inode on POSIX, the volume serial number and file ID on Windows.
struct FileIdentity {
  std::uint64_t volume = 0;
  std::uint64_t file = 0;
  friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

// What a look-up found at a name, without opening it for reading or writing.
struct FoundFile {
  // Ok: a file stands there. Absent: none, nor anything that keeps bytes (a
  // pipe, a device). Otherwise why the system cannot tell.
  OpenStatus status = OpenStatus::Absent;
  FileIdentity identity{};  // with Ok
  bool empty = true;        // with Ok: the file holds no byte
};

class WriteGuard {
 public:
  // Rows for the files a run opens for reading or protects, one a call: the
  // classic protocol takes six for its three files when a result file is
  // named, a checker of one's own more. Past this many, every file counts as
  // read.
  static constexpr std::size_t ReadTableSize = 16;
  // Files a run creates: a report and its second attempt, a few feedback
  // files. Past this many, a file counts as not created by the run.
  static constexpr std::size_t CreatedTableSize = 8;

  constexpr WriteGuard() = default;

  // A file the run opened for reading. Inline: every run opens its files
  // through here.
  void rememberRead(const FileIdentity& file) {
    if (readCount_ < read_.size()) [[likely]] {
      read_[readCount_] = file;
    }
    ++readCount_;  // past the table's size, every file counts as read
  }
  // A file to protect, as its look-up found it: one that is absent needs no
  // keeping, one that cannot be identified makes mayOpen strict.
  void protect(const FoundFile& found);

  // Whether a create must look its name up before it opens it and pass what
  // it found to mayOpen; without a file that could not be identified, every
  // name may be opened and no look-up is made.
  bool looksUpBeforeCreating() const { return unidentified_; }
  bool mayOpen(const FoundFile& found) const;
  // Whether a create may truncate and write the file it has opened.
  bool mayTruncate(const FileIdentity& opened) const { return !wasRead(opened); }
  // A file the run created for writing: it may truncate it again (a second
  // attempt at a report) even when mayOpen is strict.
  void rememberCreated(const FileIdentity& file);
  // Whether the run created (or truncated) the file: only such a file may be
  // taken back.
  bool wasCreated(const FileIdentity& file) const;

 private:
  bool wasRead(const FileIdentity& file) const;

  // The first ReadTableSize files read; readCount_ goes on counting past it.
  std::array<FileIdentity, ReadTableSize> read_{};
  std::size_t readCount_ = 0;
  // A file to protect whose name led to no file the system would name.
  bool unidentified_ = false;
  std::array<FileIdentity, CreatedTableSize> created_{};
  std::size_t createdCount_ = 0;
};

}  // namespace checklib::platform

#endif  // PLATFORM_WRITE_GUARD_H_
