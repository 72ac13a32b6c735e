#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <algorithm>

#include "tests/e2e/solutions/probe_io.h"

namespace probe {
namespace {

HANDLE input = INVALID_HANDLE_VALUE;
HANDLE output = INVALID_HANDLE_VALUE;

}  // namespace

bool useStandardStreams() {
  input = GetStdHandle(STD_INPUT_HANDLE);
  output = GetStdHandle(STD_OUTPUT_HANDLE);
  return input != INVALID_HANDLE_VALUE && output != INVALID_HANDLE_VALUE;
}

bool useFifos(const char*, const char*) { return false; }

std::size_t readSome(char* into, std::size_t room) {
  DWORD got = 0;
  const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(room, 1u << 20));
  if (!ReadFile(input, into, chunk, &got, nullptr)) return 0;
  return got;
}

bool writeAll(std::string_view bytes) {
  while (!bytes.empty()) {
    DWORD put = 0;
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 20));
    if (!WriteFile(output, bytes.data(), chunk, &put, nullptr) || put == 0) return false;
    bytes.remove_prefix(put);
  }
  return true;
}

void waitForReaderToGo() {
  // An anonymous pipe cannot be waited on for its reader's close; a write
  // of no bytes sends nothing and fails once the reader has gone.
  DWORD put = 0;
  while (WriteFile(output, "", 0, &put, nullptr)) Sleep(5);
}

void pause() { Sleep(1); }

}  // namespace probe
