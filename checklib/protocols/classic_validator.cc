// The classic protocol of validators: `NAME < test`, arguments ignored.
// Valid is an accepted verdict ("ok <comment>", exit 0); invalid data is the
// jury's fault, a Fail ("FAIL <message>", exit 3). The validator's own fault
// is a judge error: the same console line, but exit 5, a code that no
// classic verdict uses (0 to 4 are its result numbers), so that a judge or
// a script tells a broken validator from a broken test.
#include "checklib/checklib.h"
#include "checklib/protocols/validator_protocol.h"
#include "platform/platform_internal.h"

namespace checklib::validation {

namespace {

constexpr int JudgeErrorExit = 5;

void showColored(platform::ConsoleColor color, std::string_view text) {
  platform::Platform& system = platform::platform();
  system.setConsoleColor(color);
  system.writeConsole(text);
  system.setConsoleColor(platform::ConsoleColor::Normal);
}

}  // namespace

void setUpConsoleAndFlags() {}

void reportValid(const Text255& comment) { finish(ResultCode::Ok, comment); }

void reportInvalid(const Text255& message) { finish(ResultCode::Fail, message); }

void reportFault(const Text255& message) {
  // The console line of a Fail, tone and colours as finish() writes it.
  platform::platform().soundTone();
  showColored(platform::ConsoleColor::LightRed, "FAIL ");
  Text255 shown = message;
  showColored(platform::ConsoleColor::Normal, shown.append(std::string_view(" ")).view());
  platform::platform().writeConsoleLineEnd();
  platform::exitProcess(JudgeErrorExit);
}

}  // namespace checklib::validation
