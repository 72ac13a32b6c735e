// The ICPC problem package format's input validator protocol, as
// problemtools, DOMjudge and Kattis speak it:
//   NAME-kattis [flags...] < testcase
// Exit 42 is valid and 43 invalid, with the message on standard error in
// UTF-8; anything else is a judge error (1 here), for the validator's own
// faults. The flags reach the validator through extraArguments().
#include "checklib/checklib.h"
#include "checklib/verdict/extra_arguments_internal.h"
#include "checklib/protocols/validator_protocol.h"
#include "platform/platform_internal.h"

namespace checklib::validation {

namespace {

constexpr int ValidExit = 42;
constexpr int InvalidExit = 43;
constexpr int JudgeErrorExit = 1;

[[noreturn]] void leave(int code, const Text255& message) {
  platform::Platform& system = platform::platform();
  if (!message.empty()) {
    system.writeConsole(message.view());
    system.writeConsoleLineEnd();
  }
  platform::exitProcess(code);
}

}  // namespace

void setUpConsoleAndFlags() {
  platform::platform().setConsoleEncoding(TextEncoding::Utf8);
  detail::keepExtraArguments(1);
}

// A judge shows what a validator writes only when it rejects: a valid run
// writes nothing.
void reportValid(const Text255& comment) {
  static_cast<void>(comment);
  leave(ValidExit, Text255());
}

void reportInvalid(const Text255& message) { leave(InvalidExit, message); }

void reportFault(const Text255& message) { leave(JudgeErrorExit, message); }

}  // namespace checklib::validation
