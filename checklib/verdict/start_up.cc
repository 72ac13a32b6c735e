#include <cstdlib>
#include <span>

#include "checklib/checklib.h"
#include "checklib/verdict/extra_arguments_internal.h"
#include "checklib/verdict/finish_internal.h"
#include "checklib/verdict/no_verdict_net.h"
#include "checklib/protocols/protocol.h"
#include "platform/platform_internal.h"

namespace checklib {

namespace {

constexpr std::string_view NoCommandLineText =
    "checklib::startUp() was called before platform::startPlatform(argc, argv); "
    "call checklib::startUp(argc, argv)";

}  // namespace

Text255 upperAscii(Text255 text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] >= 'a' && text[i] <= 'z') text.setByte(i, static_cast<std::uint8_t>(text[i] - 0x20));
  }
  return text;
}

Text255 upperCase(const Text255& text) {
  return runSettings.textEncoding == TextEncoding::Utf8 ? upperAscii(text) : upperCase866(text);
}

void startUp(int argc, char** argv, TextEncoding texts) {
  platform::startPlatform(argc, argv);
  startUp(texts);
}

void startUp(TextEncoding texts) {
  startUpBegun = true;
  runSettings.textEncoding = texts;
  // First, so that even a usage message is shown in the checker's encoding.
  if (texts == TextEncoding::Utf8) platform::platform().setConsoleEncoding(platform::ConsoleEncoding::Utf8);
  if (!platform::platform().hasCommandLine()) finish(ResultCode::Fail, NoCommandLineText);
  protocol::startRun();
  armNoVerdictNet();
}

namespace {

// Views of the process arguments, which live as long as the process.
constinit std::span<const std::string_view> extraArgumentList;

}  // namespace

std::span<const std::string_view> extraArguments() { return extraArgumentList; }

void acceptOptions() { runSettings.optionsAccepted = true; }

namespace detail {

void keepExtraArguments(int first) {
  forgetExtraArguments();
  platform::Platform& system = platform::platform();
  const int last = system.argumentCount();
  if (first < 1 || first > last) return;
  const auto count = static_cast<std::size_t>(last - first) + 1;
  auto* const list = static_cast<std::string_view*>(std::malloc(count * sizeof(std::string_view)));
  if (list == nullptr) finish(ResultCode::Fail, "Out of memory for the arguments");
  for (std::size_t i = 0; i < count; ++i) list[i] = system.argument(first + static_cast<int>(i));
  extraArgumentList = {list, count};
}

int keepOptions(int first) {
  platform::Platform& system = platform::platform();
  const int last = system.argumentCount();
  if (!runSettings.optionsAccepted) return last;
  int option = first;
  while (option <= last && !system.argument(option).starts_with("--")) ++option;
  keepExtraArguments(option);
  return option - 1;
}

void forgetExtraArguments() {
  // NOLINTNEXTLINE(cppcoreguidelines-no-malloc): the list is the library's own, from keepExtraArguments
  std::free(const_cast<std::string_view*>(extraArgumentList.data()));
  extraArgumentList = {};
}

}  // namespace detail

}  // namespace checklib
