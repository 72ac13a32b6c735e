// What the Windows e2e support shares with the Windows-only tests.
#ifndef TESTS_E2E_E2E_SUPPORT_WIN32_H_
#define TESTS_E2E_E2E_SUPPORT_WIN32_H_

#include <string>
#include <string_view>

namespace e2e {

// UTF-8 as UTF-16, for the wide file and process calls.
std::wstring wide(std::string_view utf8);

}  // namespace e2e

#endif  // TESTS_E2E_E2E_SUPPORT_WIN32_H_
