// What the Windows e2e support shares with the Windows-only tests.
#ifndef TESTS_E2E_E2E_SUPPORT_WIN32_H_
#define TESTS_E2E_E2E_SUPPORT_WIN32_H_

#include <string>
#include <string_view>
#include <vector>

namespace e2e {

// UTF-8 as UTF-16, for the wide file and process calls.
std::wstring wide(std::string_view utf8);

// The command line that starts `program` (a path as the build gave it) with
// exactly `args`, each quoted as the C runtime undoes it.
std::wstring commandLineOf(const std::string& program, const std::vector<std::string>& args);

// A path in the sandbox as the wide file calls take it, past MAX_PATH.
std::wstring widePath(const std::string& utf8);

}  // namespace e2e

#endif  // TESTS_E2E_E2E_SUPPORT_WIN32_H_
