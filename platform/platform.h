// The services the verdict library needs from the system: a console with
// colours and a tone, text files to read and one to write, the command line
// and process exit.
//
// The interface is abstract so that tests can install a fake that keeps files
// in memory, records the console and injects faults. It reports and never
// decides: every file call returns a status and only the library turns a bad
// one into a verdict. It takes plain bytes and knows nothing of the library.
#ifndef PLATFORM_PLATFORM_H_
#define PLATFORM_PLATFORM_H_

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace checklib::platform {

enum class IoStatus : int { Ok = 0, Error = 1 };

using FileHandle = int;

class Platform {
 public:
  // Console. Text is code page 866 bytes; every byte, control bytes included,
  // is shown as a character. Colours are numbers of the 16-colour PC text
  // palette (7 is the normal colour).
  virtual void setConsoleColor(int color) = 0;
  virtual void writeConsole(std::string_view text) = 0;
  virtual void writeConsoleLineEnd() = 0;
  virtual void soundTone() = 0;

  // Reading. `name` is used whole. A name that is not a readable file (a
  // directory included) fails to open. readChunk fills at most into.size()
  // bytes and reports got == 0 at the physical end of the file.
  virtual IoStatus openForReading(std::string_view name, FileHandle& file) = 0;
  virtual IoStatus readChunk(FileHandle file, std::span<std::uint8_t> into,
                             std::size_t& got) = 0;
  virtual void closeForReading(FileHandle file) = 0;

  // Writing: create or truncate, write, close. Each returns its own status.
  virtual IoStatus createForWriting(std::string_view name, FileHandle& file) = 0;
  virtual IoStatus writeBytes(FileHandle file, std::string_view bytes) = 0;
  virtual IoStatus closeWritten(FileHandle file) = 0;

  // Command line: arguments 1 to argumentCount(), the program name excluded.
  virtual int argumentCount() = 0;
  virtual std::string_view argument(int n) = 0;

  // Ends the process; console text still buffered is delivered first.
  [[noreturn]] virtual void exitProcess(int code) = 0;

 protected:
  // Never deleted through the interface. Not virtual, so that the POSIX
  // platform, a global, has nothing to run at exit.
  ~Platform() = default;
};

// The installed platform: the POSIX one unless a test installed another.
Platform& platform();
void installPlatform(Platform& replacement);

// Ends the process through the installed platform. A call through the
// interface is not known to the compiler never to return; this one is.
[[noreturn]] void exitProcess(int code);

// Installs the POSIX platform over this process's arguments and prepares the
// console. Call once, first thing in main.
void startPosixPlatform(int argc, char** argv);

}  // namespace checklib::platform

#endif  // PLATFORM_PLATFORM_H_
