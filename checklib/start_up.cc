#include "checklib/checklib.h"
#include "checklib/input_stream_internal.h"
#include "checklib/no_verdict_net.h"
#include "platform/platform.h"

namespace checklib {

namespace {

constexpr std::string_view UsageText =
    "Program must be run with the following arguments: "
    "<INPUT-FILE> <OUTPUT-FILE> <ANSWER-FILE> [<Result_File> [-kvaro]]";

}  // namespace

Text255 upperAscii(Text255 text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] >= 'a' && text[i] <= 'z') text.setByte(i, static_cast<std::uint8_t>(text[i] - 0x20));
  }
  return text;
}

namespace {

bool isXmlSwitch(std::string_view argument) {
  return argument.size() == 6 && upperAscii(argument).view() == "-KVARO";
}

}  // namespace

Text255 upperCase(const Text255& text) {
  return runSettings.textEncoding == TextEncoding::Utf8 ? upperAscii(text) : upperCase866(text);
}

void startUp(TextEncoding texts) {
  platform::Platform& system = platform::platform();
  // First, so that even a usage message is shown in the checker's encoding.
  if (texts == TextEncoding::Utf8) system.setConsoleEncoding(platform::ConsoleEncoding::Utf8);
  const int count = system.argumentCount();
  if (count < 3 || count > 5) finish(ResultCode::Fail, UsageText);
  // The switch is compared whole: a longer argument must not pass as a cut one.
  if (count == 5 && !isXmlSwitch(system.argument(5))) finish(ResultCode::Fail, UsageText);
  runSettings.resultFileNamed = count >= 4;
  runSettings.resultFileName = count >= 4 ? system.argument(4) : std::string_view{};
  runSettings.xmlResult = count == 5;
  runSettings.textEncoding = texts;
  // A result file that is one of the files read must not destroy it, even
  // when the run ends before that file is opened.
  if (runSettings.resultFileNamed) {
    for (int n = 1; n <= 3; ++n) system.protectFromWriting(system.argument(n));
  }
  StreamInternals::openArgument(inputFile, system.argument(1), StreamRole::Input, system.argumentShown(1));
  StreamInternals::openArgument(outputFile, system.argument(2), StreamRole::Output, system.argumentShown(2));
  StreamInternals::openArgument(answerFile, system.argument(3), StreamRole::Answer, system.argumentShown(3));
  armNoVerdictNet();
}

}  // namespace checklib
