// A platform for running the checker many times in one process, as a fuzzer
// does: the fake's in-memory files and fault switches, a console rendered the
// way the POSIX platform renders it, and an exit that jumps back to the driver
// instead of ending the process.
//
// Jumping out of finish() skips no destructor: the library's frames hold only
// trivially destructible locals (Text255, views, fixed buffers). Whatever the
// driver owns must live outside runToFinish().
#ifndef FUZZ_FUZZ_PLATFORM_H_
#define FUZZ_FUZZ_PLATFORM_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"
#include "tests/support/fake_platform.h"

namespace fuzz {

class FuzzPlatform final : public checklib::platform::Platform {
 public:
  // `files` must outlive this platform; `terminal` decides whether colours
  // and the tone reach the rendered console.
  FuzzPlatform(fake::FakePlatform& files, bool terminal) : files_(files), terminal_(terminal) {}

  // Each read hands out at most the next size of `sizes`, round and round;
  // empty keeps the fake's own chunk size.
  void setChunkSchedule(std::vector<std::size_t> sizes) { schedule_ = std::move(sizes); }

  bool exited() const { return exited_; }
  int exitCode() const { return exitCode_; }
  // The bytes a judge would find on standard error.
  const std::string& rendered() const { return rendered_; }
  // Colours outside the four the library uses, each as "<N>".
  const std::string& badColors() const { return badColors_; }
  int tones() const { return tones_; }

  void setConsoleColor(checklib::platform::ConsoleColor color) override;
  void setConsoleEncoding(checklib::TextEncoding encoding) override;
  void writeConsole(std::string_view text) override;
  void writeConsoleLineEnd() override;
  void soundTone() override;
  checklib::platform::OpenStatus openForReading(std::string_view name, checklib::platform::FileHandle& file) override {
    return files_.openForReading(name, file);
  }
  checklib::platform::IoStatus readChunk(checklib::platform::FileHandle file, std::span<std::uint8_t> into,
                               std::size_t& got) override;
  void closeForReading(checklib::platform::FileHandle file) override { files_.closeForReading(file); }
  checklib::platform::OpenStatus openStandardInput(checklib::platform::FileHandle& file) override {
    return files_.openStandardInput(file);
  }
  checklib::platform::IoStatus writeStandardOutput(std::string_view bytes) override {
    return files_.writeStandardOutput(bytes);
  }
  checklib::platform::IoStatus createForWriting(std::string_view name, checklib::platform::CreateRule rule,
                                                checklib::platform::FileHandle& file) override {
    return files_.createForWriting(name, rule, file);
  }
  void protectFromWriting(std::string_view name) override { files_.protectFromWriting(name); }
  checklib::platform::IoStatus writeBytes(checklib::platform::FileHandle file, std::string_view bytes) override {
    return files_.writeBytes(file, bytes);
  }
  checklib::platform::IoStatus closeWritten(checklib::platform::FileHandle file) override { return files_.closeWritten(file); }
  checklib::platform::IoStatus removeCreated(std::string_view name) override {
    return files_.removeCreated(name);
  }
  int argumentCount() override { return files_.argumentCount(); }
  std::string_view argument(int n) override { return files_.argument(n); }
  // Records the code and jumps back into runToFinish().
  [[noreturn]] void exitProcess(int code) override;

 private:
  fake::FakePlatform& files_;
  const bool terminal_;
  std::vector<std::size_t> schedule_;
  std::size_t nextChunk_ = 0;
  bool exited_ = false;
  int exitCode_ = -1;
  int tones_ = 0;
  bool utf8_ = false;
  std::string rendered_;
  std::string badColors_;
};

// Installs `system`, runs `body` with the library's globals fresh, and
// returns whether the run ended through exitProcess() (true) or `body`
// returned (false). The previous platform is installed again afterwards.
bool runToFinish(FuzzPlatform& system, void (*body)());

// Ends the fuzz run as a crash, naming the property that failed.
[[noreturn]] void violated(std::string_view what, std::string_view detail = {});

}  // namespace fuzz

#endif  // FUZZ_FUZZ_PLATFORM_H_
