// The Windows half of the e2e support: sandboxes through the wide file calls
// (so names outside the ANSI code page and past MAX_PATH work), and the
// checker started by CreateProcessW with each argument quoted so that the
// C runtime's and CommandLineToArgvW's rules give it back exactly.
#include "tests/e2e/e2e_support.h"
#include "tests/e2e/e2e_support_win32.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "gtest/gtest.h"
#include "textutil/cp866.h"

namespace e2e {

std::wstring wide(std::string_view utf8) {
  if (utf8.empty()) return {};
  const int size = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring out(static_cast<std::size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), size);
  return out;
}

namespace {

std::string narrow(std::wstring_view text) {
  if (text.empty()) return {};
  const int size =
      WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size, nullptr, nullptr);
  return out;
}

// An argument as the checker should get it. A Windows command line is
// UTF-16 text and cannot carry raw bytes; bytes that are not UTF-8 are
// taken as code page 866, whose characters the checker quotes as the very
// same bytes, so the tables shared with POSIX expect the same console.
std::wstring argumentText(const std::string& bytes) {
  if (MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0) >
          0 ||
      bytes.empty()) {
    return wide(bytes);
  }
  std::string utf8;
  for (char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80) {
      utf8 += c;
    } else {
      utf8 += checklib::platform::cp866Utf8[byte];
    }
  }
  return wide(utf8);
}

// An absolute path with the \\?\ prefix, which lifts the MAX_PATH limit.
std::wstring longPath(const std::string& utf8) {
  std::wstring path = wide(utf8);
  for (wchar_t& c : path) {
    if (c == L'/') c = L'\\';
  }
  return L"\\\\?\\" + path;
}

std::string makeTempDir() {
  wchar_t base[MAX_PATH + 1];
  const DWORD length = GetTempPathW(MAX_PATH + 1, base);
  if (length == 0 || length > MAX_PATH) std::abort();
  for (unsigned attempt = 0; attempt < 1000; ++attempt) {
    const std::wstring candidate = std::wstring(base, length) + L"checker-e2e-" +
                                   std::to_wstring(GetCurrentProcessId()) + L"-" +
                                   std::to_wstring(GetTickCount64()) + L"-" + std::to_wstring(attempt);
    // Without a directory of its own a case would write wherever the path led.
    if (CreateDirectoryW(candidate.c_str(), nullptr)) {
      std::string path = narrow(candidate);
      if (!path.empty() && path.back() == '\\') path.pop_back();
      return path;
    }
  }
  std::fprintf(stderr, "cannot make a temporary directory\n");
  std::abort();
}

void createParents(const std::string& file) {
  const std::size_t cut = file.find_last_of("/\\");
  if (cut == std::string::npos) return;
  const std::string parent = file.substr(0, cut);
  if (GetFileAttributesW(longPath(parent).c_str()) != INVALID_FILE_ATTRIBUTES) return;
  createParents(parent);
  CreateDirectoryW(longPath(parent).c_str(), nullptr);
}

// The rules every Windows C runtime and CommandLineToArgvW undo: quotes
// around the word, a backslash before each quote, and the backslashes that
// precede a quote (or the closing quote) doubled.
std::wstring quote(const std::wstring& word) {
  std::wstring out = L"\"";
  std::size_t backslashes = 0;
  for (wchar_t c : word) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    if (c == L'"') {
      out.append(2 * backslashes + 1, L'\\');
    } else {
      out.append(backslashes, L'\\');
    }
    backslashes = 0;
    out += c;
  }
  out.append(2 * backslashes, L'\\');
  out += L'"';
  return out;
}

// The program's path as the build gave it (the checker unless another is
// named); under wine a Unix path, which wine maps to drive Z:.
std::wstring programPath(const Launch& launch) {
  std::wstring path = wide(launch.program.empty() ? std::string(CHECKER_BINARY) : launch.program);
  if (!path.empty() && path[0] == L'/') path = L"Z:" + path;
  for (wchar_t& c : path) {
    if (c == L'/') c = L'\\';
  }
  return path;
}

void readAll(HANDLE pipe, std::string& sink) {
  char buffer[4096];
  DWORD got = 0;
  while (ReadFile(pipe, buffer, sizeof buffer, &got, nullptr) && got > 0) sink.append(buffer, got);
}

HANDLE inheritable(HANDLE handle) {
  SetHandleInformation(handle, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
  return handle;
}

}  // namespace

std::wstring commandLineOf(const std::string& program, const std::vector<std::string>& args) {
  Launch launch;
  launch.program = program;
  std::wstring commandLine = quote(programPath(launch));
  for (const std::string& arg : args) commandLine += L" " + quote(argumentText(arg));
  return commandLine;
}

std::wstring widePath(const std::string& utf8) { return longPath(utf8); }

Sandbox::Sandbox() : path_(makeTempDir()) {}

Sandbox::~Sandbox() {
  std::error_code ignored;
  std::filesystem::remove_all(std::filesystem::path(longPath(path_)), ignored);
}

std::string Sandbox::full(std::string_view name) const { return path_ + "/" + std::string(name); }

void Sandbox::write(std::string_view name, std::string_view bytes) const {
  const std::string file = full(name);
  createParents(file);
  const HANDLE handle =
      CreateFileW(longPath(file).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  DWORD written = 0;
  if (handle == INVALID_HANDLE_VALUE ||
      !WriteFile(handle, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) ||
      written != bytes.size()) {
    ADD_FAILURE() << "could not write " << file;
  }
  if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
}

void Sandbox::makeDir(std::string_view name) const {
  const std::string dir = full(name);
  createParents(dir + "/x");
}

std::optional<std::string> Sandbox::read(std::string_view name) const {
  const HANDLE handle = CreateFileW(longPath(full(name)).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
  if (GetFileType(handle) != FILE_TYPE_DISK) {
    CloseHandle(handle);
    return std::nullopt;
  }
  std::string bytes;
  readAll(handle, bytes);
  CloseHandle(handle);
  return bytes;
}

bool Sandbox::exists(std::string_view name) const {
  return GetFileAttributesW(longPath(full(name)).c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool Sandbox::isDirectory(std::string_view name) const {
  const DWORD attributes = GetFileAttributesW(longPath(full(name)).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

void Sandbox::setMode(std::string_view name, unsigned) const { ADD_FAILURE() << "no modes on Windows: " << name; }

void Sandbox::makeFifo(std::string_view name) const { ADD_FAILURE() << "no FIFOs on Windows: " << name; }

FifoReader::FifoReader(const Sandbox&, std::string_view name) {
  ADD_FAILURE() << "no FIFOs on Windows: " << name;
}

FifoReader::~FifoReader() = default;

std::string FifoReader::take() { return {}; }

std::string Run::status() const {
  return exitCode >= 0 ? "exit " + std::to_string(exitCode) : "signal " + std::to_string(signal);
}

namespace {
constexpr const char* ConsoleFileName = "console.txt";
}  // namespace

Run runChecker(const Sandbox& dir, const Launch& launch) {
  Run run;
  if (launch.console == Console::Terminal || launch.fileSizeLimit || !launch.closedDescriptors.empty() ||
      launch.unprivileged) {
    ADD_FAILURE() << "a launch only POSIX systems can make";
    return run;
  }
  std::wstring commandLine = quote(programPath(launch));
  for (const std::string& arg : launch.args) commandLine += L" " + quote(argumentText(arg));

  SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
  HANDLE outRead = nullptr, outWrite = nullptr, errRead = nullptr, errWrite = nullptr;
  if (!CreatePipe(&outRead, &outWrite, &inherit, 0)) {
    ADD_FAILURE() << "CreatePipe failed";
    return run;
  }
  SetHandleInformation(outRead, HANDLE_FLAG_INHERIT, 0);
  if (launch.console == Console::File) {
    errWrite = CreateFileW(longPath(dir.fullPath(ConsoleFileName)).c_str(), GENERIC_WRITE, FILE_SHARE_READ,
                           &inherit, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  } else if (CreatePipe(&errRead, &errWrite, &inherit, 0)) {
    SetHandleInformation(errRead, HANDLE_FLAG_INHERIT, 0);
    if (launch.console == Console::ClosedPipe) {
      CloseHandle(errRead);
      errRead = nullptr;
    }
  }
  const std::wstring inputPath = launch.standardInput.empty() ? L"NUL" : longPath(dir.fullPath(launch.standardInput));
  const HANDLE input = CreateFileW(inputPath.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                                   OPEN_EXISTING, 0, nullptr);
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = inheritable(input);
  startup.hStdOutput = outWrite;
  startup.hStdError = errWrite;
  PROCESS_INFORMATION process = {};
  const std::wstring directory = wide(dir.path());
  // No console window of its own: standard error is what the test gave it.
  // Wine's CreateProcessW now and then fails with an internal error when
  // many processes start at once; a real failure fails every try.
  BOOL started = FALSE;
  for (int attempt = 0; attempt < 5 && !started; ++attempt) {
    started = CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr,
                             directory.c_str(), &startup, &process);
    if (!started && GetLastError() != ERROR_INTERNAL_ERROR) break;
    if (!started) Sleep(50);
  }
  CloseHandle(outWrite);
  CloseHandle(errWrite);
  CloseHandle(input);
  if (!started) {
    ADD_FAILURE() << "CreateProcessW failed: " << GetLastError();
  } else {
    std::thread errReader;
    if (errRead != nullptr) errReader = std::thread([&] { readAll(errRead, run.err); });
    readAll(outRead, run.out);
    if (errReader.joinable()) errReader.join();
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    run.exitCode = static_cast<int>(code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  }
  CloseHandle(outRead);
  if (errRead != nullptr) CloseHandle(errRead);
  if (launch.console == Console::File) run.err = dir.read(ConsoleFileName).value_or("");
  return run;
}

}  // namespace e2e
