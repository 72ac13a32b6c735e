// The Windows half of the interaction runner: both programs started by
// CreateProcessW, joined by two anonymous pipes, as a judge on Windows
// joins them.
#include "tests/e2e/interaction.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include "gtest/gtest.h"
#include "tests/e2e/e2e_support_win32.h"

namespace e2e {
namespace {

// Far beyond any case's run: only a hang reaches it.
constexpr DWORD RunBoundMilliseconds = 60000;

HANDLE startInheriting(const Sandbox& dir, const Party& party, HANDLE in, HANDLE out, HANDLE err) {
  std::wstring commandLine = commandLineOf(party.program, party.args);
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = in;
  startup.hStdOutput = out;
  startup.hStdError = err;
  PROCESS_INFORMATION process = {};
  const std::wstring directory = wide(dir.path());
  // Wine's CreateProcessW now and then fails with an internal error when
  // many processes start at once; a real failure fails every try.
  BOOL started = FALSE;
  for (int attempt = 0; attempt < 5 && !started; ++attempt) {
    started = CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr,
                             directory.c_str(), &startup, &process);
    if (!started && GetLastError() != ERROR_INTERNAL_ERROR) break;
    if (!started) Sleep(50);
  }
  if (!started) {
    ADD_FAILURE() << "CreateProcessW failed: " << GetLastError();
    return nullptr;
  }
  CloseHandle(process.hThread);
  return process.hProcess;
}

// Each child inherits its three standard handles and nothing else: a
// child that held the other ends of its own pipes would never see them end.
// The handles are made inheritable only while it starts.
HANDLE start(const Sandbox& dir, const Party& party, HANDLE in, HANDLE out, HANDLE err) {
  for (HANDLE handle : {in, out, err}) SetHandleInformation(handle, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
  const HANDLE process = startInheriting(dir, party, in, out, err);
  for (HANDLE handle : {in, out, err}) SetHandleInformation(handle, HANDLE_FLAG_INHERIT, 0);
  return process;
}

Ending wait(HANDLE process, DWORD bound) {
  Ending ending;
  if (process == nullptr) return ending;
  if (WaitForSingleObject(process, bound) != WAIT_OBJECT_0) {
    TerminateProcess(process, 1);
    WaitForSingleObject(process, INFINITE);
    ending.hung = true;
  }
  DWORD code = 0;
  GetExitCodeProcess(process, &code);
  ending.exitCode = static_cast<int>(code);
  CloseHandle(process);
  return ending;
}

}  // namespace

std::string Ending::status() const {
  const std::string text = "exit " + std::to_string(exitCode);
  return hung ? text + " (hung, killed)" : text;
}

Interaction interact(const Sandbox& dir, const Party& interactor, const Party& solution) {
  // None of them inheritable but while start() passes them on.
  HANDLE toSolutionRead = nullptr, toSolutionWrite = nullptr, fromSolutionRead = nullptr, fromSolutionWrite = nullptr;
  if (!CreatePipe(&toSolutionRead, &toSolutionWrite, nullptr, 0) ||
      !CreatePipe(&fromSolutionRead, &fromSolutionWrite, nullptr, 0)) {
    ADD_FAILURE() << "CreatePipe failed";
    return {};
  }
  const HANDLE err = CreateFileW(widePath(dir.fullPath("interactor.err")).c_str(), GENERIC_WRITE, FILE_SHARE_READ,
                                 nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  const HANDLE null = CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  OPEN_EXISTING, 0, nullptr);
  const HANDLE interactorProcess = start(dir, interactor, fromSolutionRead, toSolutionWrite, err);
  const HANDLE solutionProcess = start(dir, solution, toSolutionRead, fromSolutionWrite, null);
  for (HANDLE handle : {toSolutionRead, toSolutionWrite, fromSolutionRead, fromSolutionWrite, err, null}) {
    CloseHandle(handle);
  }
  Interaction result;
  result.interactor = wait(interactorProcess, RunBoundMilliseconds);
  result.solutions = {wait(solutionProcess, RunBoundMilliseconds)};
  result.err = dir.read("interactor.err").value_or("");
  return result;
}

}  // namespace e2e
