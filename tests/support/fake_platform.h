// A platform for tests: files in memory, a transcript of the console, and
// switches that make any open, look-up, read, create, write or close fail.
// Its files are kept by the same write guard as the system's: each file has
// an identity, which its links share, and the shared platform code decides
// on those identities.
//
// The console transcript holds the text written, with "<N>" for each colour
// set to N, "<tone>" for each tone and "\n" for each line end. The fake also
// checks its caller: reading a file after its end or after an error, or using
// a handle that is not open, is recorded in protocolErrors().
#ifndef TESTS_SUPPORT_FAKE_PLATFORM_H_
#define TESTS_SUPPORT_FAKE_PLATFORM_H_

#include <climits>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform_internal.h"
#include "platform/system_platform.h"

namespace fake {

inline constexpr int Always = INT_MAX;

class FakePlatform final : public checklib::platform::SystemPlatform<FakePlatform> {
 public:
  // Files and arguments.
  void addFile(const std::string& name, std::string bytes) {
    files_[name].bytes = std::move(bytes);
    files_[name].exists = true;
  }
  // readChunk hands out at most this many bytes at a time (default 4096).
  void setChunkSize(std::size_t bytes) { chunkSize_ = bytes; }
  void setArguments(std::vector<std::string> arguments) { arguments_ = std::move(arguments); }
  // The standard input reads the file of this name; until one is added it is
  // closed (Absent). Faults, links and protection apply to it as to any file.
  static constexpr std::string_view StandardInputName = "<standard input>";
  void setStandardInput(std::string bytes) { addFile(std::string(StandardInputName), std::move(bytes)); }
  // As the system's platform is before startPlatform: no command line at all.
  void dropCommandLine() { hasCommandLine_ = false; }

  // Makes `alias` another name of the file `target` (a link): reads, writes
  // and the file's identity follow it. A create under
  // CreateRule::RegularEntryOnly refuses it, and `target` keeps its bytes.
  void linkFile(const std::string& alias, const std::string& target) { aliases_[alias] = target; }

  // Faults. `times` counts the attempts that fail before the next one works.
  // An open fails with `cause`; a file that was never added is Absent.
  void failOpen(const std::string& name,
                checklib::platform::OpenStatus cause = checklib::platform::OpenStatus::Unusable) {
    files_[name].openFailure = cause;
  }
  // Looking `name` up, to protect it or before a create, fails with `cause`:
  // the system cannot tell which file it leads to (a loop of links, a path
  // too long, no search permission on the way). Opens are not affected.
  void failLookUp(const std::string& name,
                  checklib::platform::OpenStatus cause = checklib::platform::OpenStatus::Unusable) {
    files_[name].lookUpFailure = cause;
  }
  // Bytes before `offset` are delivered; the read that would deliver the byte
  // at `offset` reports an I/O error, and so does every later one.
  void failReadAt(const std::string& name, std::size_t offset) { files_[name].failReadAt = offset; }
  void failCreate(const std::string& name, int times = Always) { files_[name].failCreates = times; }
  void failWrite(const std::string& name, int times = Always) { files_[name].failWrites = times; }
  void failClose(const std::string& name, int times = Always) { files_[name].failCloses = times; }

  // What the run left.
  const std::string& console() const { return console_; }
  const std::string& standardOutput() const { return standardOutput_; }
  // Makes every write to the standard output fail.
  void failStandardOutput() { standardOutputFails_ = true; }
  // Where keepStandardStreams sent the program's own writes ("nowhere", "to
  // standard error"), with " after output" if anything had been written to
  // the standard output before; empty if it was never called.
  const std::string& keptStandardStreams() const { return keptStandardStreams_; }
  // Makes keepStandardStreams report that the system refused.
  void failKeepStandardStreams() { keepStandardStreamsFails_ = true; }
  const std::string& protocolErrors() const { return protocolErrors_; }
  bool exists(const std::string& name) const {
    auto it = files_.find(name);
    return it != files_.end() && it->second.exists;
  }
  std::string contents(const std::string& name) const;
  int createCount(const std::string& name) const;
  // The names of the files still open for reading, each followed by "\n", in
  // the order they were opened.
  std::string openForReading() const;

  // When set, exitProcess() calls `hook` with the code instead of ending the
  // process; the hook must not return (see runToExit(), which jumps back).
  using ExitHook = void (*)(int code);
  void onExit(ExitHook hook) { exitHook_ = hook; }
  // The state as "<length>:<bytes>" fields: exit code, console, protocol
  // errors, files open for reading, then each created file.
  std::string serialise(int exitCode) const;

  void setConsoleColor(checklib::platform::ConsoleColor color) override;
  // Recorded as "<utf8>" or "<cp866>" in the console transcript, when it
  // changes the encoding last set.
  void setConsoleEncoding(checklib::TextEncoding encoding) override {
    if (consoleEncodingSet_ && encoding == consoleEncoding_) return;
    consoleEncodingSet_ = true;
    consoleEncoding_ = encoding;
    console_ += encoding == checklib::TextEncoding::Utf8 ? "<utf8>" : "<cp866>";
  }
  void writeConsole(std::string_view text) override { console_.append(text); }
  void writeConsoleLineEnd() override { console_ += '\n'; }
  void soundTone() override { console_ += "<tone>"; }
  // The shared code's openForReading, beside the accessor of that name.
  using checklib::platform::SystemPlatform<FakePlatform>::openForReading;
  checklib::platform::IoStatus readChunk(checklib::platform::FileHandle file, std::span<std::uint8_t> into,
                               std::size_t& got) override;
  void closeForReading(checklib::platform::FileHandle file) override;
  checklib::platform::IoStatus writeStandardOutput(std::string_view bytes) override;
  checklib::platform::IoStatus keepStandardStreams(checklib::platform::StrayWrites strays) override;
  checklib::platform::IoStatus writeBytes(checklib::platform::FileHandle file, std::string_view bytes) override;
  checklib::platform::IoStatus closeWritten(checklib::platform::FileHandle file) override;
  // The fake keeps no file to add to.
  checklib::platform::IoStatus systemOpenForAppending(std::string_view, checklib::platform::FileHandle&,
                                                      std::optional<checklib::platform::FileIdentity>&) {
    return checklib::platform::IoStatus::Error;
  }
  // A name made by linkFile is a link: never removed.
  template <class MayRemove>
  checklib::platform::IoStatus systemRemoveFile(std::string_view name, MayRemove mayRemove) {
    auto it = files_.find(std::string(name));
    if (aliases_.contains(std::string(name)) || it == files_.end() || !it->second.exists ||
        !mayRemove(identityOf(it->second))) {
      return checklib::platform::IoStatus::Error;
    }
    it->second.exists = false;
    it->second.bytes.clear();
    return checklib::platform::IoStatus::Ok;
  }
  int argumentCount() override { return static_cast<int>(arguments_.size()); }
  bool hasCommandLine() override { return hasCommandLine_; }
  std::string_view argument(int n) override;
  [[noreturn]] void exitProcess(int code) override;

 private:
  // The system's half of the file calls, for the shared code.
  friend class checklib::platform::SystemPlatform<FakePlatform>;
  checklib::platform::OpenStatus systemOpenForReading(
      std::string_view name, checklib::platform::FileHandle& file,
      std::optional<checklib::platform::FileIdentity>& identity);
  checklib::platform::OpenStatus systemOpenStandardInput(
      checklib::platform::FileHandle& file, std::optional<checklib::platform::FileIdentity>& identity) {
    return systemOpenForReading(StandardInputName, file, identity);
  }
  checklib::platform::FoundFile systemLookUp(std::string_view name, checklib::platform::LookUp purpose);
  checklib::platform::IoStatus systemOpenForWriting(std::string_view name,
                                                    checklib::platform::CreateRule rule,
                                                    checklib::platform::FileHandle& file,
                                                    checklib::platform::OpenedForWriting& opened);
  checklib::platform::IoStatus systemStartWriting(checklib::platform::FileHandle file,
                                                  const checklib::platform::OpenedForWriting& opened);

  struct File {
    std::string bytes;
    bool exists = false;
    checklib::platform::OpenStatus openFailure = checklib::platform::OpenStatus::Ok;
    checklib::platform::OpenStatus lookUpFailure = checklib::platform::OpenStatus::Ok;
    // Its identity's file number, given when the file is first identified;
    // 0 until then.
    std::uint64_t number = 0;
    std::size_t failReadAt = SIZE_MAX;
    int failCreates = 0;
    int failWrites = 0;
    int failCloses = 0;
    int creates = 0;
    bool created = false;  // by a createForWriting that succeeded
  };
  struct Handle {
    std::string name;
    bool forWriting = false;
    std::size_t position = 0;
    bool ended = false;  // got == 0 or an error was reported
    bool writeFailed = false;
  };

  Handle* handle(checklib::platform::FileHandle file, bool forWriting);
  checklib::platform::FileIdentity identityOf(File& file);
  std::string resolve(std::string_view name) const;
  void protocolError(const std::string& what) { protocolErrors_ += what + "\n"; }

  std::map<std::string, File> files_;
  std::map<std::string, std::string> aliases_;
  std::map<checklib::platform::FileHandle, Handle> handles_;
  checklib::platform::FileHandle nextHandle_ = 100;
  std::uint64_t lastFileNumber_ = 0;
  std::size_t chunkSize_ = 4096;
  std::vector<std::string> arguments_;
  bool hasCommandLine_ = true;
  std::string console_;
  std::string standardOutput_;
  bool standardOutputFails_ = false;
  std::string keptStandardStreams_;
  bool consoleEncodingSet_ = false;
  checklib::TextEncoding consoleEncoding_ = checklib::TextEncoding::Cp866;
  bool keepStandardStreamsFails_ = false;
  std::string protocolErrors_;
  ExitHook exitHook_ = nullptr;
};

}  // namespace fake

#endif  // TESTS_SUPPORT_FAKE_PLATFORM_H_
