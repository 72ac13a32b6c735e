#include "checklib/checklib.h"
#include "checklib/protocols/protocol.h"
#include "checklib/verdict/finish_internal.h"
#include "checklib/verdict/no_verdict_net.h"
#include "checklib/verdict/run_settings_internal.h"
#include "platform/platform_internal.h"

namespace checklib {

constinit RunSettings runSettings;

namespace {

constexpr std::string_view NoCommandLineText =
    "checklib::startUp() was called before platform::startPlatform(argc, argv); "
    "call checklib::startUp(argc, argv)";

}  // namespace

void startUp(int argc, char** argv) {
  platform::startPlatform(argc, argv);
  startUp(protocol::defaultTextEncoding());
}

void startUp() { startUp(protocol::defaultTextEncoding()); }

void startUp(int argc, char** argv, TextEncoding texts) {
  platform::startPlatform(argc, argv);
  startUp(texts);
}

void startUp(TextEncoding texts) {
  startUpBegun = true;
  runSettings.textEncoding = texts;
  // First, so that even a usage message is shown in the checker's encoding.
  if (texts == TextEncoding::Utf8) platform::platform().setConsoleEncoding(TextEncoding::Utf8);
  if (!platform::platform().hasCommandLine()) finish(ResultCode::Fail, NoCommandLineText);
  protocol::openStreamsFromCommandLine({inputFile, outputFile, answerFile});
  armNoVerdictNet();
}

}  // namespace checklib
