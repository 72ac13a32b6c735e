// The part of a platform that every system shares, written once over the
// few calls that each system implements (platform_posix.cc,
// platform_win32.cc, and the tests' fake, whose system is memory); the rest
// of the shared code is in platform.cc, the rule itself in write_guard.cc.
//
// The system opens, looks up and reports which file it found; the shared
// code keeps the write guard and lets it decide. A create runs in the order
// that keeps a file read safe: open without truncating, identify what was
// opened, close it untouched if the guard refuses it, else truncate it.
// Internal: never installed.
#ifndef PLATFORM_SYSTEM_PLATFORM_H_
#define PLATFORM_SYSTEM_PLATFORM_H_

#include <optional>
#include <string_view>

#include "platform/platform.h"
#include "platform/write_guard.h"

namespace checklib::platform {

// Why a name is looked up.
enum class LookUp : int {
  // To protect the file it leads to.
  ToProtect = 0,
  // Before a create opens it: the look-up must not disturb what the create
  // will find there.
  BeforeCreating = 1,
};

// What a system opened for writing, before it changed any byte.
struct OpenedForWriting {
  // None where the system knows no identity: a pipe or a device on Windows,
  // which keeps no bytes to protect.
  std::optional<FileIdentity> identity;
  // Holds bytes that a create drops: a file that is not empty; an empty
  // one, a pipe or a device has none, and is written as it is.
  bool truncatable = false;
  // A regular file, whose writes never wait, whatever the flags it was
  // opened with; a pipe or a device is made to wait for its reader.
  bool regularFile = false;
  // Truncatable, and opened as CreateRule::RegularEntryOnly: written whole
  // and closed at once, so it may be cut at its close instead.
  bool wholeEntry = false;
  // The bytes such a file held: more bytes written leave nothing to cut.
  std::uint64_t heldBytes = 0;
};

// The file calls of Platform, over these of `System` (its own class, which
// derives from this one):
//
//   // As openForReading and openStandardInput, reporting the identity of the
//   // file opened where the system knows one.
//   OpenStatus systemOpenForReading(std::string_view name, FileHandle& file,
//                                   std::optional<FileIdentity>& identity);
//   OpenStatus systemOpenStandardInput(FileHandle& file, std::optional<FileIdentity>& identity);
//   // What `name` leads to now, opening it neither for reading nor for writing.
//   FoundFile systemLookUp(std::string_view name, LookUp purpose);
//   // Opens `name` for writing as `rule` allows, creating the file if it is
//   // absent but changing no byte of one that is there, and never waiting.
//   // On Error nothing is left open.
//   IoStatus systemOpenForWriting(std::string_view name, CreateRule rule, FileHandle& file,
//                                 OpenedForWriting& opened);
//   // Readies what systemOpenForWriting opened to be written from its start:
//   // drops its bytes where it is truncatable. On Error the caller closes it.
//   IoStatus systemStartWriting(FileHandle file, const OpenedForWriting& opened);
//   // Opens the regular file that `name` itself names (no link), which must
//   // be there, to write at its end, reporting its identity; never waiting.
//   IoStatus systemOpenForAppending(std::string_view name, FileHandle& file,
//                                   std::optional<FileIdentity>& identity);
//   // Removes the regular file that `name` itself names (never what a link
//   // leads to) if mayRemove(its identity) holds; Error otherwise. The entry
//   // is identified and removed as one step, as far as the system allows.
//   template <class MayRemove>
//   IoStatus systemRemoveFile(std::string_view name, MayRemove mayRemove);
//
// A template rather than virtual calls: each system's copy is compiled with
// that system's own flags (the product's are without RTTI, the fake's with),
// and no call is made through a table.
template <class System>
class SystemPlatform : public Platform {
 public:
  OpenStatus openForReading(std::string_view name, FileHandle& file) final {
    std::optional<FileIdentity> identity;
    const OpenStatus status = system().systemOpenForReading(name, file, identity);
    if (status == OpenStatus::Ok && identity) guard_.rememberRead(*identity);
    return status;
  }

  OpenStatus openStandardInput(FileHandle& file) final {
    std::optional<FileIdentity> identity;
    const OpenStatus status = system().systemOpenStandardInput(file, identity);
    if (status == OpenStatus::Ok && identity) guard_.rememberRead(*identity);
    return status;
  }

  void protectFromWriting(std::string_view name) final {
    guard_.protect(system().systemLookUp(name, LookUp::ToProtect));
  }

  IoStatus createForWriting(std::string_view name, CreateRule rule, FileHandle& file) final {
    if (guard_.looksUpBeforeCreating() &&
        !guard_.mayOpen(system().systemLookUp(name, LookUp::BeforeCreating))) {
      return IoStatus::Error;
    }
    // Opened without truncation: what the name leads to is known only once
    // it is open, and a file read by this run must keep every byte.
    FileHandle opened = 0;
    OpenedForWriting facts;
    if (system().systemOpenForWriting(name, rule, opened, facts) != IoStatus::Ok) return IoStatus::Error;
    const bool mayWrite = !facts.identity || guard_.mayTruncate(*facts.identity);
    if (!mayWrite || system().systemStartWriting(opened, facts) != IoStatus::Ok) {
      // Nothing was written: how the close went tells nothing more.
      static_cast<void>(system().closeWritten(opened));
      return IoStatus::Error;
    }
    if (facts.identity) guard_.rememberCreated(*facts.identity);
    file = opened;
    return IoStatus::Ok;
  }

  // Where the file is one the guard lets be written.
  IoStatus openForAppending(std::string_view name, FileHandle& file) final {
    FileHandle opened = 0;
    std::optional<FileIdentity> identity;
    if (system().systemOpenForAppending(name, opened, identity) != IoStatus::Ok) return IoStatus::Error;
    if (!identity || !guard_.mayTruncate(*identity)) {
      static_cast<void>(system().closeWritten(opened));
      return IoStatus::Error;
    }
    file = opened;
    return IoStatus::Ok;
  }

  IoStatus removeCreated(std::string_view name) final {
    return system().systemRemoveFile(name, [this](const FileIdentity& file) { return guard_.wasCreated(file); });
  }

 protected:
  constexpr SystemPlatform() = default;
  ~SystemPlatform() = default;

 private:
  System& system() { return static_cast<System&>(*this); }

  WriteGuard guard_;
};

// Defined by the system's platform file: readies its own platform over the
// process's arguments (or, where they are not what the system gives, over
// its own command line) and returns it.
Platform& startSystemPlatform(int argc, char** argv);

}  // namespace checklib::platform

#endif  // PLATFORM_SYSTEM_PLATFORM_H_
