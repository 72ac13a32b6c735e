// The platform on POSIX systems. Every system call and every errno of the
// program lives here.
//
// The console is standard error, shown as UTF-8; colours and the tone are
// sent only to a terminal, so a judge that captures standard error gets the
// plain verdict line. Console text is collected and written once at exit:
// one system call instead of several on the path every run takes.
#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <optional>

#include "platform/contract.h"
#include "platform/platform_internal.h"
#include "platform/system_platform.h"
#include "textutil/cp866.h"
#include "textutil/utf8.h"

namespace checklib::platform {
namespace {

constexpr int StandardInputFd = 0;
constexpr int StandardOutputFd = 1;
constexpr int ConsoleFd = 2;

// Copies `name` into a NUL-terminated buffer. False for a name the system
// could not open anyway: one as long as the path limit, or one holding a NUL
// (cut at it, it would name another file).
bool toPath(std::string_view name, std::array<char, PATH_MAX>& path) {
  if (name.size() >= path.size() || name.find('\0') != std::string_view::npos) return false;
  std::memcpy(path.data(), name.data(), name.size());
  path[name.size()] = '\0';
  return true;
}

class PosixPlatform final : public SystemPlatform<PosixPlatform> {
 public:
  constexpr PosixPlatform() = default;

  void start(int argc, char** argv) {
    argc_ = argc;
    argv_ = argv;
    // Measured once: a run asks for each of its arguments more than once.
    for (std::size_t n = 1; n < measured_.size() && n < static_cast<std::size_t>(argc); ++n) measured_[n] = argv[n];
    // A judge's sandbox may close the console's reader or limit the size of
    // files, the console's included: such a write must fail with a status
    // (EPIPE, EFBIG), never end the process. Blocked, the signals stay
    // pending and are never delivered; one call covers both.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGPIPE);
    sigaddset(&signals, SIGXFSZ);
    sigprocmask(SIG_BLOCK, &signals, nullptr);
    // Asked before any file is opened, while descriptor 2 is still the console.
    consoleIsTerminal_ = isatty(ConsoleFd) == 1;
  }

  void setConsoleColor(ConsoleColor color) override {
    if (!consoleIsTerminal_) return;
    switch (color) {
      case ConsoleColor::LightGreen: appendConsole("\x1b[92m"); break;
      case ConsoleColor::LightCyan: appendConsole("\x1b[96m"); break;
      case ConsoleColor::LightRed: appendConsole("\x1b[91m"); break;
      default: appendConsole("\x1b[39m"); break;
    }
  }

  void setConsoleEncoding(TextEncoding encoding) override { utf8_ = encoding == TextEncoding::Utf8; }

  void writeConsole(std::string_view text) override {
    if (utf8_) {
      renderUtf8Console(text, [this](std::string_view piece) { appendConsole(piece); });
      return;
    }
    // The size is kept in a local: a store of a char could alias the member,
    // which would be reloaded for every byte.
    std::size_t size = consoleSize_;
    for (char c : text) {
      const auto byte = static_cast<unsigned char>(c);
      if (byte >= 0x20 && byte < 0x7F && size < console_.size()) {
        console_[size++] = c;  // printable ASCII stands for itself
      } else {
        consoleSize_ = size;
        appendConsole(cp866Utf8[byte]);
        size = consoleSize_;
      }
    }
    consoleSize_ = size;
  }

  void writeConsoleShown(std::string_view text) override { appendConsole(text); }

  void writeConsoleLineEnd() override { appendConsole("\n"); }

  void soundTone() override {
    if (consoleIsTerminal_) appendConsole("\a");
  }

  // The system's half of the file calls, for SystemPlatform to decide on.
  OpenStatus systemOpenForReading(std::string_view name, FileHandle& file,
                                  std::optional<FileIdentity>& identity) {
    std::array<char, PATH_MAX> path;
    if (!toPath(name, path)) return OpenStatus::Unusable;
    int fd;
    do fd = ::open(path.data(), O_RDONLY | O_NOCTTY | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) return openFailure(errno);
    // A directory opens but cannot be read as a file.
    struct stat st;
    const bool known = fstat(fd, &st) == 0;
    if (!known || S_ISDIR(st.st_mode)) [[unlikely]] {
      const OpenStatus failure = known ? OpenStatus::Unusable : openFailure(errno);
      ::close(fd);
      return failure;
    }
    identity = identityOf(st);
    file = fd;
    return OpenStatus::Ok;
  }

  OpenStatus systemOpenStandardInput(FileHandle& file, std::optional<FileIdentity>& identity) {
    struct stat st;
    if (fstat(StandardInputFd, &st) != 0) return errno == EBADF ? OpenStatus::Absent : openFailure(errno);
    // A terminal would wait for a person to type the data.
    if (S_ISDIR(st.st_mode) || isatty(StandardInputFd) == 1) return OpenStatus::Unusable;
    identity = identityOf(st);
    file = StandardInputFd;
    return OpenStatus::Ok;
  }

  IoStatus readChunk(FileHandle file, std::span<std::uint8_t> into, std::size_t& got) override {
    ssize_t n;
    do n = ::read(descriptor(file), into.data(), into.size());
    while (n < 0 && errno == EINTR);
    if (n < 0) return IoStatus::Error;
    got = static_cast<std::size_t>(n);
    return IoStatus::Ok;
  }

  void closeForReading(FileHandle file) override { ::close(descriptor(file)); }

  FoundFile systemLookUp(std::string_view name, LookUp /*purpose*/) {
    std::array<char, PATH_MAX> path;
    if (!toPath(name, path)) return {OpenStatus::Unusable};
    struct stat st;
    if (::stat(path.data(), &st) != 0) return {openFailure(errno)};
    return {OpenStatus::Ok, identityOf(st), st.st_size == 0};
  }

  IoStatus systemOpenForWriting(std::string_view name, CreateRule rule, FileHandle& file,
                                OpenedForWriting& opened) {
    std::array<char, PATH_MAX> path;
    if (!toPath(name, path)) return IoStatus::Error;
    // No O_TRUNC: the file is truncated only once the guard has seen what it
    // is. O_NONBLOCK: a FIFO that no one reads fails the open (ENXIO) instead
    // of waiting for a reader that may never come. O_NOFOLLOW refuses a link
    // as the last component (ELOOP), dangling or not, before anything is
    // created.
    const bool entryOnly = rule == CreateRule::RegularEntryOnly;
    const int flags = O_WRONLY | O_CREAT | O_NOCTTY | O_CLOEXEC | O_NONBLOCK | (entryOnly ? O_NOFOLLOW : 0);
    int fd;
    do fd = ::open(path.data(), flags, 0666);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) return IoStatus::Error;
    struct stat st;
    if (fstat(fd, &st) != 0 || (entryOnly && !S_ISREG(st.st_mode))) {
      ::close(fd);
      return IoStatus::Error;
    }
    opened = {identityOf(st), S_ISREG(st.st_mode)};
    file = fd;
    return IoStatus::Ok;
  }

  IoStatus systemOpenForAppending(std::string_view name, FileHandle& file, std::optional<FileIdentity>& identity) {
    std::array<char, PATH_MAX> path;
    if (!toPath(name, path)) return IoStatus::Error;
    // O_NONBLOCK and O_NOFOLLOW as for writing: no FIFO keeps the open
    // waiting, and no link is followed.
    int fd;
    do fd = ::open(path.data(), O_WRONLY | O_APPEND | O_NOCTTY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) return IoStatus::Error;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || !clearNonBlocking(fd)) {
      ::close(fd);
      return IoStatus::Error;
    }
    identity = identityOf(st);
    file = fd;
    return IoStatus::Ok;
  }

  IoStatus systemStartWriting(FileHandle file, const OpenedForWriting& opened) {
    // Devices and pipes have nothing to truncate. A pipe with a reader is
    // then written as any file is: a full pipe waits for its reader instead
    // of failing the write.
    const int fd = descriptor(file);
    const bool ready = (!opened.truncatable || ftruncate(fd, 0) == 0) && clearNonBlocking(fd);
    return ready ? IoStatus::Ok : IoStatus::Error;
  }

  IoStatus writeBytes(FileHandle file, std::string_view bytes) override {
    return writeAll(descriptor(file), bytes) ? IoStatus::Ok : IoStatus::Error;
  }

  IoStatus writeStandardOutput(std::string_view bytes) override {
    return writeAll(outputFd_, bytes) ? IoStatus::Ok : IoStatus::Error;
  }

  IoStatus keepStandardStreams(StrayWrites strays) override {
    // Copies of the process's own, above the three standard descriptors and
    // closed on exec, so that no program started later holds them. A closed
    // descriptor stays closed (-1): writes to it fail as they did.
    const int output = copyDescriptor(StandardOutputFd);
    const int console = copyDescriptor(ConsoleFd);
    if (output == CopyFailed || console == CopyFailed) {
      closeCopy(output);
      closeCopy(console);
      return IoStatus::Error;
    }
    outputFd_ = output;
    consoleFd_ = console;
    const bool toConsole = strays == StrayWrites::ToStandardError && console >= 0;
    const int nowhere = toConsole ? -1 : openNowhere();
    if (!toConsole && nowhere < 0) return IoStatus::Error;
    bool pointed = pointDescriptor(toConsole ? ConsoleFd : nowhere, StandardOutputFd);
    if (strays == StrayWrites::Nowhere) pointed = pointDescriptor(nowhere, ConsoleFd) && pointed;
    if (nowhere >= 0) ::close(nowhere);
    return pointed ? IoStatus::Ok : IoStatus::Error;
  }

  IoStatus closeWritten(FileHandle file) override {
    // Linux releases the descriptor even when close reports an error, so it
    // is never retried.
    return ::close(descriptor(file)) == 0 ? IoStatus::Ok : IoStatus::Error;
  }

  template <class MayRemove>
  IoStatus systemRemoveFile(std::string_view name, MayRemove mayRemove) {
    std::array<char, PATH_MAX> path;
    struct stat st;
    // lstat, not stat: a link is what unlink would remove, and it was not
    // created here.
    if (!toPath(name, path) || ::lstat(path.data(), &st) != 0 || !S_ISREG(st.st_mode) ||
        !mayRemove(identityOf(st))) {
      return IoStatus::Error;
    }
    return ::unlink(path.data()) == 0 ? IoStatus::Ok : IoStatus::Error;
  }

  OpenStatus openStandardOutputForSending(FileHandle& file) override {
    struct stat st;
    if (fstat(outputFd_, &st) != 0) return errno == EBADF ? OpenStatus::Absent : openFailure(errno);
    // Only a pipe or a socket can fill up; a terminal or a file is left as
    // it is, shared as it may be with the shell.
    if ((S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode)) && !makeNonBlocking(outputFd_)) {
      return openFailure(errno);
    }
    file = outputFd_;
    return OpenStatus::Ok;
  }

  OpenStatus openFifo(std::string_view name, bool forWriting, FileHandle& file) override {
    std::array<char, PATH_MAX> path;
    if (!toPath(name, path)) return OpenStatus::Unusable;
    const int mode = (forWriting ? O_WRONLY : O_RDONLY) | O_NOCTTY | O_CLOEXEC;
    int fd;
    do fd = ::open(path.data(), mode);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) return openFailure(errno);
    struct stat st;
    if (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode) || (forWriting && !makeNonBlocking(fd))) {
      const OpenStatus failure = S_ISDIR(st.st_mode) ? OpenStatus::Unusable : openFailure(errno);
      ::close(fd);
      return failure;
    }
    file = fd;
    return OpenStatus::Ok;
  }

  SendStatus sendSome(FileHandle file, std::string_view bytes, std::size_t& sent) override {
    sent = 0;
    ssize_t n;
    do n = ::write(descriptor(file), bytes.data(), bytes.size());
    while (n < 0 && errno == EINTR);
    if (n >= 0) {
      sent = static_cast<std::size_t>(n);
      return SendStatus::Ok;
    }
    if (errno == EAGAIN || errno == EWOULDBLOCK) return SendStatus::Full;
    return errno == EPIPE ? SendStatus::ReaderGone : SendStatus::Error;
  }

  PipeReadiness waitForPipes(FileHandle reading, FileHandle writing, int timeoutMilliseconds) override {
    std::array<pollfd, 2> wanted{};
    nfds_t count = 0;
    if (reading != NoPipe) wanted[count++] = {descriptor(reading), POLLIN, 0};
    if (writing != NoPipe) wanted[count++] = {descriptor(writing), POLLOUT, 0};
    int ready;
    do ready = ::poll(wanted.data(), count, timeoutMilliseconds);
    while (ready < 0 && errno == EINTR);
    PipeReadiness readiness;
    // A failed poll reports both ready: the read or send that follows meets
    // the error and reports it.
    if (ready < 0) return {reading != NoPipe, writing != NoPipe};
    for (nfds_t i = 0; i < count; ++i) {
      if (wanted[i].revents == 0) continue;
      if (wanted[i].events == POLLIN) readiness.readable = true;
      if (wanted[i].events == POLLOUT) readiness.writable = true;
    }
    return readiness;
  }

  std::uint64_t steadyMilliseconds() override {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::uint64_t>(now.tv_sec) * 1000 + static_cast<std::uint64_t>(now.tv_nsec) / 1000000;
  }

  int argumentCount() override { return argc_ > 0 ? argc_ - 1 : 0; }
  bool hasCommandLine() override { return argv_ != nullptr; }

  std::string_view argument(int n) override {
    if (n < 1 || n >= argc_) return {};
    const auto slot = static_cast<std::size_t>(n);
    return slot < measured_.size() ? measured_[slot] : std::string_view(argv_[n]);
  }
  // Defined here as well, so that no copy of the header's default compiled
  // elsewhere (with other flags) is called on this platform.
  std::string_view argumentShown(int n) override { return argument(n); }

  [[noreturn]] void exitProcess(int code) override {
    flushStandardStreams();
    // A console that is closed or gone cannot take the line; the exit code
    // still carries the verdict.
    writeAll(consoleFd_, {console_.data(), consoleSize_});
    // _exit: everything is flushed, and no destructor needs to run.
    _exit(code);
  }

 private:
  static int descriptor(FileHandle file) { return static_cast<int>(file); }

  static bool makeNonBlocking(int fd) {
    const int flags = fcntl(fd, F_GETFL);
    return flags >= 0 && fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0;
  }

  // Running out of descriptors or memory, or an I/O error, is the system's
  // failure; every other cause lies in the name.
  static OpenStatus openFailure(int error) {
    switch (error) {
      case ENOENT:
      case ENOTDIR: return OpenStatus::Absent;
      case EMFILE:
      case ENFILE:
      case ENOMEM:
      case EIO:
      case ENOSPC:
      case EOVERFLOW: return OpenStatus::SystemFault;
      default: return OpenStatus::Unusable;
    }
  }

  static FileIdentity identityOf(const struct stat& st) {
    return {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
  }

  static bool clearNonBlocking(int fd) {
    const int flags = fcntl(fd, F_GETFL);
    return flags >= 0 && fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0;
  }

  // A copy of `fd`; -1 where `fd` is closed, CopyFailed where the system
  // refused.
  static constexpr int CopyFailed = -2;
  static int copyDescriptor(int fd) {
    const int copy = fcntl(fd, F_DUPFD_CLOEXEC, ConsoleFd + 1);
    if (copy >= 0) return copy;
    return errno == EBADF ? -1 : CopyFailed;
  }

  static void closeCopy(int fd) {
    if (fd >= 0) ::close(fd);
  }

  // The null device, above the standard descriptors: opened into a closed
  // one, it would stand for that stream (a closed standard input would read
  // as empty).
  static int openNowhere() {
    int fd;
    do fd = ::open("/dev/null", O_WRONLY | O_NOCTTY | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    if (fd < 0 || fd > ConsoleFd) return fd;
    const int above = fcntl(fd, F_DUPFD_CLOEXEC, ConsoleFd + 1);
    ::close(fd);
    return above;
  }

  // Makes `to` a descriptor of what `from` is open on.
  static bool pointDescriptor(int from, int to) {
    if (from == to) return true;
    int result;
    do result = ::dup2(from, to);
    while (result < 0 && errno == EINTR);
    return result == to;
  }

  static bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
      ssize_t n = ::write(fd, bytes.data(), bytes.size());
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return false;
      bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
  }

  // Pieces are short (a glyph, a colour, a line end): one flush makes room.
  void appendConsole(std::string_view bytes) {
    if (bytes.size() > console_.size() - consoleSize_) {
      writeAll(consoleFd_, {console_.data(), consoleSize_});
      consoleSize_ = 0;
    }
    CHECKLIB_ASSERT(bytes.size() <= console_.size() - consoleSize_);
    std::memcpy(console_.data() + consoleSize_, bytes.data(), bytes.size());
    consoleSize_ += bytes.size();
  }

  int argc_ = 0;
  char** argv_ = nullptr;
  std::array<std::string_view, 6> measured_{};
  // The standard output and the console as the interface writes them: the
  // process's own descriptors until keepStandardStreams makes them copies.
  int outputFd_ = StandardOutputFd;
  int consoleFd_ = ConsoleFd;
  bool consoleIsTerminal_ = false;
  bool utf8_ = false;
  std::size_t consoleSize_ = 0;
  std::array<char, 4096> console_{};
};

constinit PosixPlatform posixPlatform;

}  // namespace

constinit Platform* detail::installedPlatform = &posixPlatform;

bool isPathSeparator(char c) { return c == '/'; }

// std::set_terminate by a weak reference, null where the program links no
// exception runtime: nothing in it throws or calls std::terminate then, and
// a plain call would link that whole runtime (the personality routine, the
// demangler, some 70 KB) into every checker for nothing.
extern "C" std::terminate_handler checklibSetTerminateIfLinked(std::terminate_handler handler) noexcept
    __asm__("_ZSt13set_terminatePFvvE") __attribute__((weak));

void callOnTerminate(void (*handler)()) {
  if (checklibSetTerminateIfLinked != nullptr) checklibSetTerminateIfLinked(handler);
}

void callAtQuickExit(void (*handler)()) {
  // Fails only with the runtime's table of handlers full, which a checker
  // fills only on purpose.
  static_cast<void>(std::at_quick_exit(handler));
}

Platform& startSystemPlatform(int argc, char** argv) {
  posixPlatform.start(argc, argv);
  return posixPlatform;
}

}  // namespace checklib::platform
