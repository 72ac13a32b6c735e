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

#include "textutil/textutil.h"  // TextEncoding, the one type of text encodings

namespace checklib::platform {

enum class IoStatus : int { Ok = 0, Error = 1 };

// Why a file could not be opened for reading, as far as the system says.
enum class OpenStatus : int {
  Ok = 0,
  // No such file, or a folder on its path is missing.
  Absent = 1,
  // The name leads nowhere readable: a directory, no permission, a loop of
  // links, a name too long for the system, a name the system refuses.
  Unusable = 2,
  // The system failed: out of descriptors or memory, an I/O error.
  SystemFault = 3,
};

// What a name given to createForWriting may lead to.
enum class CreateRule : int {
  // Whatever it leads to, through links: a file, a device, a FIFO that is
  // being read (a pipe the caller set up).
  FollowLinks = 0,
  // Only a regular file that is the last component's own entry: a link
  // there, dangling or not, a directory, a FIFO or a device is an Error,
  // and nothing the entry leads to is created or changed.
  RegularEntryOnly = 1,
};

// Wide enough for a descriptor or a system handle.
using FileHandle = std::intptr_t;

// How a write to a pipe that must never block went.
enum class SendStatus : int {
  Ok = 0,          // `sent` bytes were taken, possibly fewer than given
  Full = 1,        // the pipe takes nothing now; nothing was sent
  ReaderGone = 2,  // nothing reads the pipe any more (EPIPE)
  Error = 3,
};

// Which of the pipes waited for is ready: data (or its end) to read, room to
// write (or a reader gone, which the next send reports).
struct PipeReadiness {
  bool readable = false;
  bool writable = false;
};

// The handle that stands for no pipe in waitForPipes.
inline constexpr std::intptr_t NoPipe = -1;

// Where the program's own writes to its standard output and standard error
// (printf, std::cout, fprintf(stderr)) go once keepStandardStreams has taken
// those streams for the interface.
enum class StrayWrites : int {
  // The standard output's to the standard error; the standard error's stay.
  ToStandardError = 0,
  // Both discarded.
  Nowhere = 1,
};

// The colours the library shows, by their numbers in the 16-colour PC text
// palette (which a Windows console takes as its text attribute).
enum class ConsoleColor : int { Normal = 7, LightGreen = 10, LightCyan = 11, LightRed = 12 };

class Platform {
 public:
  // Console. Text is code page 866 bytes; every byte, control bytes included,
  // is shown as a character.
  virtual void setConsoleColor(ConsoleColor color) = 0;
  virtual void writeConsole(std::string_view text) = 0;
  virtual void writeConsoleLineEnd() = 0;
  virtual void soundTone() = 0;
  // With Utf8, later text is taken as UTF-8: valid sequences are shown as
  // they are, C0 controls and 0x7F as in code page 866, C1 controls, U+2028,
  // U+2029 and invalid bytes as U+FFFD. A platform that cannot show UTF-8
  // keeps to code page 866.
  virtual void setConsoleEncoding(TextEncoding encoding) { static_cast<void>(encoding); }
  // Text already as the console shows UTF-8 (valid UTF-8 with no control
  // character, as a caller rendered it), written as it is.
  virtual void writeConsoleShown(std::string_view text) { writeConsole(text); }

  // Reading. `name` is used whole. A name that is not a readable file (a
  // directory included) fails to open, with the cause. readChunk fills at
  // most into.size() bytes and reports got == 0 at the physical end of the
  // file.
  virtual OpenStatus openForReading(std::string_view name, FileHandle& file) = 0;
  virtual IoStatus readChunk(FileHandle file, std::span<std::uint8_t> into,
                             std::size_t& got) = 0;
  virtual void closeForReading(FileHandle file) = 0;
  // The standard input, opened for reading as a named file is, with the same
  // checks: a terminal or a directory is Unusable, a closed one Absent. It is
  // read in binary and closed with closeForReading.
  virtual OpenStatus openStandardInput(FileHandle& file) = 0;

  // Writing: create or truncate, write, close. Each returns its own status.
  // createForWriting never truncates a file that this process has opened for
  // reading or protected, however it is named (another path, a symbolic or a
  // hard link): that is an Error, and not a byte of the file changes. Nor
  // does it ever wait: a FIFO that no one reads is an Error at once.
  virtual IoStatus createForWriting(std::string_view name, CreateRule rule, FileHandle& file) = 0;
  // Protects the file that `name` leads to now, if any, as if it had been
  // opened for reading: for files that are to be read but may not be opened
  // yet when a result is written. When the system cannot tell which file
  // that is (for any cause but its absence), createForWriting from then on
  // refuses, unopened, every existing file that is not empty, unless it
  // created that file itself.
  virtual void protectFromWriting(std::string_view name) = 0;
  // Opens a file that stands as a regular file of its own entry (no link)
  // to write at its end, for writeBytes and closeWritten; an Error for any
  // other entry, an absent file, or one that createForWriting would not
  // truncate. The default has no such files.
  virtual IoStatus openForAppending(std::string_view name, FileHandle& file) {
    static_cast<void>(name);
    static_cast<void>(file);
    return IoStatus::Error;
  }
  virtual IoStatus writeBytes(FileHandle file, std::string_view bytes) = 0;
  virtual IoStatus closeWritten(FileHandle file) = 0;
  // Removes the file `name` names, when it is one that createForWriting
  // created or truncated in this run: a report taken back. Anything else,
  // a link to such a file included, is kept, and that is an Error.
  virtual IoStatus removeCreated(std::string_view name) = 0;
  // Writes the bytes to the standard output as they are, at once.
  virtual IoStatus writeStandardOutput(std::string_view bytes) = 0;
  // Keeps the standard output and the standard error for this interface
  // (writeStandardOutput, the console, openStandardOutputForSending) and
  // points the process's own standard output and error where `strays` says,
  // so that nothing else the program writes there reaches what a judge reads
  // from them. Call once, before anything is written there. Error when the
  // system refused: the interface's writes may then still meet the
  // program's. The default, for a platform whose streams are its own, does
  // nothing.
  virtual IoStatus keepStandardStreams(StrayWrites strays) {
    static_cast<void>(strays);
    return IoStatus::Ok;
  }

  // Pipes to another program, for interactors. The defaults report that the
  // system has none.
  // The standard output, as a pipe sendSome writes to.
  virtual OpenStatus openStandardOutputForSending(FileHandle& file) {
    static_cast<void>(file);
    return OpenStatus::Unusable;
  }
  // A named pipe (FIFO), opened for reading or for writing; the open waits
  // for the other side's, as a FIFO's does.
  virtual OpenStatus openFifo(std::string_view name, bool forWriting, FileHandle& file) {
    static_cast<void>(name);
    static_cast<void>(forWriting);
    static_cast<void>(file);
    return OpenStatus::Unusable;
  }
  // Writes what the pipe takes now, never waiting for room.
  virtual SendStatus sendSome(FileHandle file, std::string_view bytes, std::size_t& sent) {
    static_cast<void>(file);
    static_cast<void>(bytes);
    sent = 0;
    return SendStatus::Error;
  }
  // Waits until `reading` has data or its end, or `writing` has room or lost
  // its reader, or `timeoutMilliseconds` pass (negative: no limit). Either
  // handle may be NoPipe.
  virtual PipeReadiness waitForPipes(FileHandle reading, FileHandle writing, int timeoutMilliseconds) {
    static_cast<void>(reading);
    static_cast<void>(writing);
    static_cast<void>(timeoutMilliseconds);
    return {true, true};
  }
  // Milliseconds of wall time from a fixed point, never going back.
  virtual std::uint64_t steadyMilliseconds() { return 0; }

  // Command line: arguments 1 to argumentCount(), the program name excluded.
  // argument(n) is what the file calls above take; argumentShown(n) is the
  // same argument as code page 866 text, for messages that quote it.
  virtual int argumentCount() = 0;
  // False for the system's platform until startPlatform has given it the
  // process's command line.
  virtual bool hasCommandLine() { return true; }
  virtual std::string_view argument(int n) = 0;
  virtual std::string_view argumentShown(int n) { return argument(n); }

  // Ends the process; console text still buffered is delivered first.
  [[noreturn]] virtual void exitProcess(int code) = 0;

 protected:
  // Never deleted through the interface. Not virtual, so that the system's
  // platform, a global, has nothing to run at exit.
  ~Platform() = default;
};

// Ends the process through the installed platform. A call through the
// interface is not known to the compiler never to return; this one is.
[[noreturn]] void exitProcess(int code);

// Installs the system's platform over this process's arguments and prepares
// the console. Call once, first thing in main, on every system.
void startPlatform(int argc, char** argv);

// The former name of startPlatform.
[[deprecated("use checklib::platform::startPlatform")]] inline void startPosixPlatform(int argc, char** argv) {
  startPlatform(argc, argv);
}

// Has `handler` run when the process ends through quick_exit, where the C
// runtime has quick_exit at all. Call once.
void callAtQuickExit(void (*handler)());
// Makes `handler` the terminate handler (std::set_terminate) where the
// program can call std::terminate at all: a static program that links no
// exception runtime cannot, and does not get that runtime for this alone.
void callOnTerminate(void (*handler)());

// Flushes the C standard streams, and the C++ ones where the program uses
// them, so that what a checker printed or logged is not lost when the
// process ends without running destructors. Every platform's exitProcess
// calls it.
void flushStandardStreams();

// Whether `c` separates the folders of a path on this system: "/", and on
// Windows "\" too.
bool isPathSeparator(char c);

}  // namespace checklib::platform

#endif  // PLATFORM_PLATFORM_H_
