// What every protocol needs of the shared part: opening and closing the
// streams, keeping the standard ones, writing a report file whole.
#include "checklib/protocols/protocol.h"
#include "checklib/reading/input_stream_internal.h"
#include "platform/platform_internal.h"

namespace checklib::protocol {

// Each index is used twice, for the argument that gets opened and for the form of it that is
// shown, so the two belong to the same argument. The data end is common to all three streams.
void openStreamsOnArguments(const RunStreams& streams, int input, int output, int answer,
                            reading::DataEnd dataEnd) {
  platform::Platform& system = platform::platform();
  StreamInternals::openArgument(streams.input, system.argument(input), StreamRole::Input,
                                system.argumentShown(input), dataEnd);
  StreamInternals::openArgument(streams.output, system.argument(output), StreamRole::Output,
                                system.argumentShown(output), dataEnd);
  StreamInternals::openArgument(streams.answer, system.argument(answer), StreamRole::Answer,
                                system.argumentShown(answer), dataEnd);
}

void closeStreams(const RunStreams& streams) {
  StreamInternals::closeFile(streams.input);
  StreamInternals::closeFile(streams.output);
  StreamInternals::closeFile(streams.answer);
}

void keepStandardStreams(platform::StrayWrites strays) {
  if (platform::platform().keepStandardStreams(strays) != platform::IoStatus::Ok) {
    finish(ResultCode::Fail, "Can not keep the standard output and standard error for the verdict");
  }
}

bool writeWholeFile(std::string_view name, platform::CreateRule rule, std::string_view bytes) {
  platform::Platform& system = platform::platform();
  platform::FileHandle file = 0;
  // A failed creation leaves no handle to close, hence the early return.
  if (system.createForWriting(name, rule, file) != platform::IoStatus::Ok) return false;
  const bool written = system.writeBytes(file, bytes) == platform::IoStatus::Ok;
  // The close is a statement of its own, not the right side of an && with the write: a failed
  // write would then skip it and leave the handle open. False can leave a partly written file
  // behind, as nothing is removed here.
  const bool closed = system.closeWritten(file) == platform::IoStatus::Ok;
  return written && closed;
}

}  // namespace checklib::protocol
