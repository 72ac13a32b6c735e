// The platform on Windows. Every Win32 call and every GetLastError of the
// program lives here; the text work it needs is in win32_text.cc.
//
// Files go through CreateFileW, ReadFile and WriteFile, never the C
// runtime's descriptors, so names are UTF-16 and no text mode translates a
// byte. The console is standard error: the bytes of Linux when it is a pipe
// or a file, UTF-16 text and colour attributes when it is a console. The C
// runtime's descriptors 1 and 2 are touched only to point them away from
// the standard streams a protocol keeps (keepStandardStreams).
//
// The two settings are for <windows.h> alone: taken back after it, so that
// a program that has the library in its own file (the single header) keeps
// the macros it had.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#define CHECKLIB_SET_WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#define CHECKLIB_SET_NOMINMAX
#endif
#include <windows.h>
#include <fcntl.h>
#include <io.h>
#include <shellapi.h>
#ifdef CHECKLIB_SET_WIN32_LEAN_AND_MEAN
#undef WIN32_LEAN_AND_MEAN
#undef CHECKLIB_SET_WIN32_LEAN_AND_MEAN
#endif
#ifdef CHECKLIB_SET_NOMINMAX
#undef NOMINMAX
#undef CHECKLIB_SET_NOMINMAX
#endif

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <optional>
#include <string_view>

#include "platform/platform_internal.h"
#include "platform/system_platform.h"
#include "platform/win32_text.h"

namespace checklib::platform {
namespace {

// Large enough for any path Windows accepts (32767 units) and its prefix.
constexpr std::size_t WideNameSize = 32768 + 8;

HANDLE toHandle(FileHandle file) { return reinterpret_cast<HANDLE>(file); }
FileHandle fromHandle(HANDLE handle) { return reinterpret_cast<FileHandle>(handle); }

// `name` as a NUL-terminated UTF-16 path. Paths as long as MAX_PATH and over
// are made absolute and given the \\?\ prefix, which lifts that limit, so a
// name of any length is used whole. False for a name the system could not
// open anyway: one holding a NUL (cut there, it would name another file) or
// one longer than any path.
bool toWidePath(std::string_view name, std::array<wchar_t, WideNameSize>& path) {
  static_assert(sizeof(wchar_t) == sizeof(char16_t));
  if (name.find('\0') != std::string_view::npos || name.size() >= 32767) return false;
  std::array<char16_t, 32767> wide;
  const std::size_t length = win32::toUtf16(name, wide.data());
  wide[length] = u'\0';
  auto* const asWide = reinterpret_cast<const wchar_t*>(wide.data());
  const bool prefixed = length >= 4 && (std::memcmp(wide.data(), u"\\\\?\\", 8) == 0 ||
                                        std::memcmp(wide.data(), u"\\\\.\\", 8) == 0);
  if (length < MAX_PATH - 12 || prefixed) {
    std::memcpy(path.data(), asWide, (length + 1) * sizeof(wchar_t));
    return true;
  }
  std::array<wchar_t, WideNameSize> full;
  const DWORD fullLength = GetFullPathNameW(asWide, static_cast<DWORD>(full.size()), full.data(), nullptr);
  constexpr std::size_t PrefixRoom = 8;  // \\?\UNC\ at most
  if (fullLength == 0 || fullLength + PrefixRoom >= path.size()) return false;
  const std::wstring_view absolute(full.data(), fullLength);
  // \\server\share\... becomes \\?\UNC\server\share\..., C:\... becomes \\?\C:\...
  const bool unc = absolute.starts_with(L"\\\\");
  const std::wstring_view prefix = unc ? L"\\\\?\\UNC" : L"\\\\?\\";
  const std::wstring_view rest = unc ? absolute.substr(1) : absolute;
  std::memcpy(path.data(), prefix.data(), prefix.size() * sizeof(wchar_t));
  std::memcpy(path.data() + prefix.size(), rest.data(), rest.size() * sizeof(wchar_t));
  path[prefix.size() + rest.size()] = L'\0';
  return true;
}

// Running out of handles or memory, or a device failing, is the system's
// failure; every other cause lies in the name.
OpenStatus openFailure(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND: return OpenStatus::Absent;
    case ERROR_TOO_MANY_OPEN_FILES:
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
    case ERROR_NO_SYSTEM_RESOURCES:
    case ERROR_IO_DEVICE:
    case ERROR_CRC:
    case ERROR_READ_FAULT:
    case ERROR_GEN_FAILURE: return OpenStatus::SystemFault;
    default: return OpenStatus::Unusable;
  }
}

bool writeAll(HANDLE handle, std::string_view bytes) {
  while (!bytes.empty()) {
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
    DWORD written = 0;
    if (!WriteFile(handle, bytes.data(), chunk, &written, nullptr) || written == 0) return false;
    bytes.remove_prefix(written);
  }
  return true;
}

// The pipe to another program, written by a thread of its own: an
// anonymous pipe has no writes that do not wait, so a send hands its bytes
// to the thread, which writes them as the reader takes them. Holds at most
// Capacity bytes, as a pipe's buffer does; a send finds it full after that.
class PipeWriter {
 public:
  static constexpr std::size_t Capacity = std::size_t{1} << 16;
  static constexpr DWORD SettleMilliseconds = 200;

  constexpr PipeWriter() = default;

  // False if the thread cannot be started.
  bool start(HANDLE pipe) {
    pipe_ = pipe;
    HANDLE thread = CreateThread(nullptr, 0, &PipeWriter::run, this, 0, nullptr);
    if (thread == nullptr) return false;
    CloseHandle(thread);
    return true;
  }
  bool started() const { return pipe_ != nullptr; }
  HANDLE pipe() const { return pipe_; }

  SendStatus send(std::string_view bytes, std::size_t& sent) {
    sent = 0;
    AcquireSRWLockExclusive(&lock_);
    SendStatus status = SendStatus::Ok;
    if (gone_) {
      status = SendStatus::ReaderGone;
    } else if (failed_) {
      status = SendStatus::Error;
    } else if (size_ == Capacity) {
      status = SendStatus::Full;
    } else {
      sent = std::min(bytes.size(), Capacity - size_);
      for (std::size_t i = 0; i < sent; ++i) buffer_[(begin_ + size_ + i) % Capacity] = bytes[i];
      size_ += sent;
      WakeConditionVariable(&hasData_);
    }
    ReleaseSRWLockExclusive(&lock_);
    return status;
  }

  // Before the process ends: what the thread holds goes into the pipe, as
  // what a POSIX pipe has taken stays there for its reader once the writer
  // is gone. Only a pipe that takes nothing for SettleMilliseconds (its
  // reader does not read) keeps the process no longer; the rest is dropped.
  void settle() {
    if (!started()) return;
    AcquireSRWLockExclusive(&lock_);
    ULONGLONG progress = GetTickCount64();
    while (size_ > 0 && !gone_ && !failed_) {
      const std::size_t before = size_;
      SleepConditionVariableSRW(&moved_, &lock_, SettleMilliseconds, 0);
      const ULONGLONG now = GetTickCount64();
      if (size_ < before) {
        progress = now;
      } else if (now - progress >= SettleMilliseconds) {
        break;
      }
    }
    ReleaseSRWLockExclusive(&lock_);
  }

  // Whether a send would take a byte or report the reader gone.
  bool writable() {
    AcquireSRWLockShared(&lock_);
    const bool room = size_ < Capacity || gone_ || failed_;
    ReleaseSRWLockShared(&lock_);
    return room;
  }

 private:
  static DWORD WINAPI run(void* self) {
    static_cast<PipeWriter*>(self)->writeForever();
    return 0;
  }

  void writeForever() {
    std::array<char, 8192> chunk;
    for (;;) {
      AcquireSRWLockExclusive(&lock_);
      while (size_ == 0) SleepConditionVariableSRW(&hasData_, &lock_, INFINITE, 0);
      const std::size_t n = std::min({size_, chunk.size(), Capacity - begin_});
      std::memcpy(chunk.data(), buffer_.data() + begin_, n);
      ReleaseSRWLockExclusive(&lock_);
      DWORD written = 0;
      const bool ok = WriteFile(pipe_, chunk.data(), static_cast<DWORD>(n), &written, nullptr) != 0;
      const DWORD error = ok ? ERROR_SUCCESS : GetLastError();
      AcquireSRWLockExclusive(&lock_);
      if (!ok) {
        // The reader closed its end: what is left goes nowhere.
        if (error == ERROR_NO_DATA || error == ERROR_BROKEN_PIPE) {
          gone_ = true;
        } else {
          failed_ = true;
        }
        size_ = 0;
        WakeAllConditionVariable(&moved_);
        ReleaseSRWLockExclusive(&lock_);
        return;
      }
      begin_ = (begin_ + written) % Capacity;
      size_ -= written;
      WakeAllConditionVariable(&moved_);
      ReleaseSRWLockExclusive(&lock_);
    }
  }

  HANDLE pipe_ = nullptr;
  SRWLOCK lock_ = SRWLOCK_INIT;
  CONDITION_VARIABLE hasData_ = CONDITION_VARIABLE_INIT;
  // Woken whenever bytes have left the buffer, or it has been given up.
  CONDITION_VARIABLE moved_ = CONDITION_VARIABLE_INIT;
  // The bytes waiting, from begin_, wrapping at Capacity; guarded by lock_.
  std::array<char, Capacity> buffer_{};
  std::size_t begin_ = 0;
  std::size_t size_ = 0;
  bool gone_ = false;
  bool failed_ = false;
};

class Win32Platform final : public SystemPlatform<Win32Platform>, win32::ConsoleSink {
 public:
  constexpr Win32Platform() = default;

  void start() {
    // A name on a drive with no medium, or a crash, must never wait for a
    // click on a dialog: a judge's run has no one to click.
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
    console_ = GetStdHandle(STD_ERROR_HANDLE);
    DWORD mode = 0;
    const bool isConsole = console_ != nullptr && console_ != INVALID_HANDLE_VALUE &&
                           GetConsoleMode(console_, &mode) != 0;
    CONSOLE_SCREEN_BUFFER_INFO info;
    std::uint16_t attributes = 7;
    if (isConsole && GetConsoleScreenBufferInfo(console_, &info)) attributes = info.wAttributes;
    writer_.start(*this, isConsole, attributes);
    loadArguments();
    started_ = true;
  }

  void setConsoleColor(ConsoleColor color) override { writer_.setColor(static_cast<int>(color)); }
  void setConsoleEncoding(TextEncoding encoding) override { writer_.setUtf8(encoding == TextEncoding::Utf8); }
  void writeConsole(std::string_view text) override { writer_.write(text); }
  void writeConsoleLineEnd() override { writer_.lineEnd(); }
  void soundTone() override { writer_.tone(); }

  // The system's half of the file calls, for SystemPlatform to decide on.
  OpenStatus systemOpenForReading(std::string_view name, FileHandle& file,
                                  std::optional<FileIdentity>& identity) {
    std::array<wchar_t, WideNameSize> path;
    if (!toWidePath(name, path)) return OpenStatus::Unusable;
    // Others may go on reading, writing or deleting: the checker must not
    // get in the way of the judge.
    const HANDLE handle = CreateFileW(path.data(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return openFailure(GetLastError());
    // A device (NUL, CON, COM1) is no file; a pipe is read as one.
    const DWORD type = GetFileType(handle);
    if (type != FILE_TYPE_DISK && type != FILE_TYPE_PIPE) {
      CloseHandle(handle);
      return OpenStatus::Unusable;
    }
    identity = diskIdentity(handle, type);
    file = fromHandle(handle);
    return OpenStatus::Ok;
  }

  OpenStatus systemOpenStandardInput(FileHandle& file, std::optional<FileIdentity>& identity) {
    const HANDLE handle = GetStdHandle(STD_INPUT_HANDLE);
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return OpenStatus::Absent;
    // A console would wait for a person to type the data; ReadFile takes
    // every other kind in binary.
    const DWORD type = GetFileType(handle);
    if (type != FILE_TYPE_DISK && type != FILE_TYPE_PIPE) return OpenStatus::Unusable;
    identity = diskIdentity(handle, type);
    file = fromHandle(handle);
    return OpenStatus::Ok;
  }

  IoStatus readChunk(FileHandle file, std::span<std::uint8_t> into, std::size_t& got) override {
    const DWORD want = static_cast<DWORD>(std::min<std::size_t>(into.size(), 1u << 30));
    DWORD n = 0;
    if (!ReadFile(toHandle(file), into.data(), want, &n, nullptr)) {
      // The writer of a pipe has closed it or hung up: that is its end.
      const DWORD error = GetLastError();
      if (error != ERROR_BROKEN_PIPE && error != ERROR_PIPE_NOT_CONNECTED) return IoStatus::Error;
      n = 0;
    }
    got = n;
    return IoStatus::Ok;
  }

  void closeForReading(FileHandle file) override { CloseHandle(toHandle(file)); }

  FoundFile systemLookUp(std::string_view name, LookUp purpose) {
    std::array<wchar_t, WideNameSize> path;
    if (!toWidePath(name, path)) return {OpenStatus::Unusable};
    // Opened, a pipe would be connected to and taken from the create that
    // follows; it keeps no bytes either.
    if (purpose == LookUp::BeforeCreating && isPipe(path.data())) return {OpenStatus::Absent};
    BY_HANDLE_FILE_INFORMATION info;
    const OpenStatus status = describe(path.data(), info);
    if (status != OpenStatus::Ok) return {status};
    return {OpenStatus::Ok, identityOf(info), info.nFileSizeHigh == 0 && info.nFileSizeLow == 0};
  }

  IoStatus systemOpenForWriting(std::string_view name, CreateRule rule, FileHandle& file,
                                OpenedForWriting& opened) {
    std::array<wchar_t, WideNameSize> path;
    if (!toWidePath(name, path)) return IoStatus::Error;
    const bool entryOnly = rule == CreateRule::RegularEntryOnly;
    // OPEN_ALWAYS, not CREATE_ALWAYS: the file is truncated only once the
    // guard has seen what it is. Pipes accept only OPEN_EXISTING.
    const bool pipe = isPipe(path.data());
    if (pipe && entryOnly) return IoStatus::Error;  // no regular file
    // FILE_FLAG_OPEN_REPARSE_POINT opens a link itself, dangling or not,
    // instead of what it leads to; its attributes then refuse it below.
    const DWORD flags = FILE_ATTRIBUTE_NORMAL | (entryOnly ? FILE_FLAG_OPEN_REPARSE_POINT : 0);
    const HANDLE handle = CreateFileW(path.data(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                      pipe ? OPEN_EXISTING : OPEN_ALWAYS, flags, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return IoStatus::Error;
    // Devices and pipes have nothing to truncate, and no identity.
    const bool disk = GetFileType(handle) == FILE_TYPE_DISK;
    BY_HANDLE_FILE_INFORMATION info;
    const DWORD notRegular = FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY;
    const bool usable = disk ? GetFileInformationByHandle(handle, &info) &&
                                   !(entryOnly && (info.dwFileAttributes & notRegular) != 0)
                             : !entryOnly;
    if (!usable) {
      CloseHandle(handle);
      return IoStatus::Error;
    }
    // An empty file is written as it is, without a truncation.
    const bool empty = disk && info.nFileSizeHigh == 0 && info.nFileSizeLow == 0;
    if (disk) opened = {identityOf(info), !empty, true, false, 0};
    file = fromHandle(handle);
    return IoStatus::Ok;
  }

  IoStatus systemOpenForAppending(std::string_view name, FileHandle& file, std::optional<FileIdentity>& identity) {
    std::array<wchar_t, WideNameSize> path;
    if (!toWidePath(name, path) || std::wstring_view(path.data()).starts_with(L"\\\\.\\pipe\\")) {
      return IoStatus::Error;
    }
    // FILE_APPEND_DATA alone writes at the end whatever the file pointer;
    // a link is opened itself, and refused below.
    const HANDLE handle = CreateFileW(path.data(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return IoStatus::Error;
    BY_HANDLE_FILE_INFORMATION info;
    const DWORD notRegular = FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY;
    if (GetFileType(handle) != FILE_TYPE_DISK || !GetFileInformationByHandle(handle, &info) ||
        (info.dwFileAttributes & notRegular) != 0) {
      CloseHandle(handle);
      return IoStatus::Error;
    }
    identity = identityOf(info);
    file = fromHandle(handle);
    return IoStatus::Ok;
  }

  IoStatus systemStartWriting(FileHandle file, const OpenedForWriting& opened) {
    return !opened.truncatable || SetEndOfFile(toHandle(file)) ? IoStatus::Ok : IoStatus::Error;
  }

  IoStatus writeBytes(FileHandle file, std::string_view bytes) override {
    return writeAll(toHandle(file), bytes) ? IoStatus::Ok : IoStatus::Error;
  }

  IoStatus writeStandardOutput(std::string_view bytes) override {
    const HANDLE output = standardOutput();
    if (output == nullptr || output == INVALID_HANDLE_VALUE) return IoStatus::Error;
    return writeAll(output, bytes) ? IoStatus::Ok : IoStatus::Error;
  }

  IoStatus closeWritten(FileHandle file) override {
    return CloseHandle(toHandle(file)) ? IoStatus::Ok : IoStatus::Error;
  }

  template <class MayRemove>
  IoStatus systemRemoveFile(std::string_view name, MayRemove mayRemove) {
    std::array<wchar_t, WideNameSize> path;
    if (!toWidePath(name, path)) return IoStatus::Error;
    // The file is told apart and deleted through one handle, opened on a
    // link itself rather than on what it leads to, so nothing else can go.
    const HANDLE handle =
        CreateFileW(path.data(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                    OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return IoStatus::Error;
    BY_HANDLE_FILE_INFORMATION info;
    FILE_DISPOSITION_INFO disposition{TRUE};
    const bool removed =
        GetFileType(handle) == FILE_TYPE_DISK && GetFileInformationByHandle(handle, &info) &&
        mayRemove(identityOf(info)) &&
        SetFileInformationByHandle(handle, FileDispositionInfo, &disposition, sizeof disposition);
    CloseHandle(handle);
    return removed ? IoStatus::Ok : IoStatus::Error;
  }

  // The C runtime's descriptors 1 and 2 are what printf and std::cout
  // write through; they are pointed at NUL or at the standard error, and the
  // process's standard handles with them, once the interface holds copies.
  IoStatus keepStandardStreams(StrayWrites strays) override {
    HANDLE output = nullptr;
    HANDLE console = nullptr;
    if (!copyHandle(GetStdHandle(STD_OUTPUT_HANDLE), output) || !copyHandle(console_, console)) {
      if (output != nullptr) CloseHandle(output);
      return IoStatus::Error;
    }
    output_ = output;
    outputKept_ = true;
    if (console != nullptr) console_ = console;
    const bool toConsole = strays == StrayWrites::ToStandardError && console != nullptr;
    const int nowhere = toConsole ? -1 : _open("NUL", _O_WRONLY | _O_BINARY);
    if (!toConsole && nowhere < 0) return IoStatus::Error;
    bool pointed = _dup2(toConsole ? 2 : nowhere, 1) == 0;
    if (strays == StrayWrites::Nowhere) pointed = _dup2(nowhere, 2) == 0 && pointed;
    if (nowhere >= 0) _close(nowhere);
    SetStdHandle(STD_OUTPUT_HANDLE, reinterpret_cast<HANDLE>(_get_osfhandle(1)));
    if (strays == StrayWrites::Nowhere) SetStdHandle(STD_ERROR_HANDLE, reinterpret_cast<HANDLE>(_get_osfhandle(2)));
    return pointed ? IoStatus::Ok : IoStatus::Error;
  }

  OpenStatus openStandardOutputForSending(FileHandle& file) override {
    const HANDLE output = standardOutput();
    if (output == nullptr || output == INVALID_HANDLE_VALUE) return OpenStatus::Absent;
    // Only a pipe can fill up; a file or a console is written as it is.
    if (GetFileType(output) == FILE_TYPE_PIPE && !sender_.started() && !sender_.start(output)) {
      return OpenStatus::SystemFault;
    }
    file = fromHandle(output);
    return OpenStatus::Ok;
  }

  SendStatus sendSome(FileHandle file, std::string_view bytes, std::size_t& sent) override {
    if (sender_.started() && toHandle(file) == sender_.pipe()) return sender_.send(bytes, sent);
    sent = 0;
    if (!writeAll(toHandle(file), bytes)) {
      const DWORD error = GetLastError();
      return error == ERROR_NO_DATA || error == ERROR_BROKEN_PIPE ? SendStatus::ReaderGone : SendStatus::Error;
    }
    sent = bytes.size();
    return SendStatus::Ok;
  }

  // Anonymous pipes cannot be waited for as sockets are: both are asked in
  // turn until one is ready, with a short sleep between.
  PipeReadiness waitForPipes(FileHandle reading, FileHandle writing, int timeoutMilliseconds) override {
    const ULONGLONG start = GetTickCount64();
    for (;;) {
      PipeReadiness ready;
      if (reading != NoPipe) ready.readable = hasDataOrEnd(toHandle(reading));
      if (writing != NoPipe) {
        ready.writable = !sender_.started() || toHandle(writing) != sender_.pipe() || sender_.writable();
      }
      if (ready.readable || ready.writable) return ready;
      if (timeoutMilliseconds >= 0 && GetTickCount64() - start >= static_cast<ULONGLONG>(timeoutMilliseconds)) {
        return ready;
      }
      Sleep(1);
    }
  }

  std::uint64_t steadyMilliseconds() override { return GetTickCount64(); }

  int argumentCount() override { return argc_ > 0 ? argc_ - 1 : 0; }
  bool hasCommandLine() override { return started_; }

  std::string_view argument(int n) override {
    if (n < 1 || n >= argc_) return {};
    return arguments_[n].bytes;
  }

  std::string_view argumentShown(int n) override {
    if (n < 1 || n >= argc_) return {};
    return arguments_[n].shown;
  }

  [[noreturn]] void exitProcess(int code) override {
    sender_.settle();
    flushStandardStreams();
    // A console that is closed or gone cannot take the line; the exit code
    // still carries the verdict.
    writer_.flush();
    ExitProcess(static_cast<UINT>(code));
  }

 private:
  struct Argument {
    std::string_view bytes;  // UTF-8, for the file calls
    std::string_view shown;  // code page 866, for messages
  };

  // Whether a read of `handle` would return at once: data, its end, or a
  // handle that is no pipe (a file is always ready).
  static bool hasDataOrEnd(HANDLE handle) {
    DWORD available = 0;
    if (!PeekNamedPipe(handle, nullptr, 0, nullptr, &available, nullptr)) return true;
    return available > 0;
  }

  // The standard output as the interface writes it.
  HANDLE standardOutput() const { return outputKept_ ? output_ : GetStdHandle(STD_OUTPUT_HANDLE); }

  // A copy of `handle` for this process alone, not inherited; null for no
  // handle. False when the system refused.
  static bool copyHandle(HANDLE handle, HANDLE& copy) {
    copy = nullptr;
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return true;
    const HANDLE process = GetCurrentProcess();
    return DuplicateHandle(process, handle, process, &copy, 0, FALSE, DUPLICATE_SAME_ACCESS) != 0;
  }

  void sendBytes(std::string_view bytes) override { writeAll(console_, bytes); }

  void sendText(std::u16string_view text) override {
    while (!text.empty()) {
      const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(text.size(), 8192));
      DWORD written = 0;
      if (!WriteConsoleW(console_, text.data(), chunk, &written, nullptr) || written == 0) return;
      text.remove_prefix(written);
    }
  }

  void sendAttributes(std::uint16_t attributes) override { SetConsoleTextAttribute(console_, attributes); }

  // The arguments from the UTF-16 command line, in one block that lives as
  // long as the process.
  void loadArguments() {
    int count = 0;
    LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wide == nullptr || count <= 0) return;
    std::size_t room = 0;
    for (int i = 0; i < count; ++i) room += 4 * wcslen(wide[i]) + 2;
    const std::size_t table = static_cast<std::size_t>(count) * sizeof(Argument);
    auto* const block = static_cast<char*>(HeapAlloc(GetProcessHeap(), 0, table + room));
    if (block == nullptr) return;  // no arguments: the library reports a bad call
    auto* const arguments = reinterpret_cast<Argument*>(block);
    char* text = block + table;
    for (int i = 0; i < count; ++i) {
      const std::u16string_view argument(reinterpret_cast<const char16_t*>(wide[i]), wcslen(wide[i]));
      const std::size_t bytes = win32::toUtf8(argument, text);
      arguments[i].bytes = {text, bytes};
      text += bytes;
      const std::size_t shown = win32::toCp866(argument, text);
      arguments[i].shown = {text, shown};
      text += shown;
    }
    LocalFree(wide);
    arguments_ = arguments;
    argc_ = count;
  }

  static FileIdentity identityOf(const BY_HANDLE_FILE_INFORMATION& info) {
    return {info.dwVolumeSerialNumber, (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow};
  }

  // A pipe has no identity to keep; a file whose identity the system will
  // not tell is not kept either.
  static std::optional<FileIdentity> diskIdentity(HANDLE handle, DWORD type) {
    BY_HANDLE_FILE_INFORMATION info;
    if (type == FILE_TYPE_DISK && GetFileInformationByHandle(handle, &info)) return identityOf(info);
    return std::nullopt;
  }

  static bool isPipe(const wchar_t* path) { return std::wstring_view(path).starts_with(L"\\\\.\\pipe\\"); }

  // What the file at `path` is, without opening it for reading or writing:
  // Ok with `info` filled, Absent where no file stands (a device or a pipe
  // holds none to protect), or why the system cannot tell.
  static OpenStatus describe(const wchar_t* path, BY_HANDLE_FILE_INFORMATION& info) {
    // Asking for no access reads the identity without disturbing anyone;
    // FILE_FLAG_BACKUP_SEMANTICS lets a directory open, which is harmless.
    const HANDLE handle = CreateFileW(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return openFailure(GetLastError());
    OpenStatus status = OpenStatus::Ok;
    if (GetFileType(handle) != FILE_TYPE_DISK) {
      status = OpenStatus::Absent;
    } else if (!GetFileInformationByHandle(handle, &info)) {
      status = openFailure(GetLastError());
    }
    CloseHandle(handle);
    return status;
  }

  int argc_ = 0;
  bool started_ = false;
  const Argument* arguments_ = nullptr;
  HANDLE console_ = nullptr;
  // Set by keepStandardStreams: the standard output is then output_, a copy.
  bool outputKept_ = false;
  HANDLE output_ = nullptr;
  win32::ConsoleWriter writer_;
  // The standard output, once an interactor sends through it.
  PipeWriter sender_;
};

constinit Win32Platform win32Platform;

}  // namespace

constinit Platform* detail::installedPlatform = &win32Platform;

bool isPathSeparator(char c) { return c == '/' || c == '\\'; }

// Built with MinGW-w64, the checker has the exception runtime linked in
// already, so a plain call adds nothing.
void callOnTerminate(void (*handler)()) { std::set_terminate(handler); }

void callAtQuickExit(void (*handler)()) {
  // msvcrt, the default C runtime of MinGW-w64, has no quick_exit: no
  // process built on it can end that way.
#if defined(_UCRT)
  at_quick_exit(handler);
#else
  static_cast<void>(handler);
#endif
}

Platform& startSystemPlatform(int /*argc*/, char** /*argv*/) {
  // argv is in the ANSI code page, which cannot hold every name; the UTF-16
  // command line can.
  win32Platform.start();
  return win32Platform;
}

}  // namespace checklib::platform
