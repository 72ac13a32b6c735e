// The floor for the integer checker: the same comparison with a hand-written
// digit loop straight over window(), no validation and no messages beyond
// the verdict. Only for bench/ints.sh.
#include <cstdint>

#include "checklib/checklib.h"
#include "platform/platform.h"

namespace {

// The next blank-separated integer; false at the end of data.
bool nextInt(checklib::InputStream& stream, std::uint64_t& value) {
  if (stream.seekEnd()) return false;
  const bool negative = stream.currentChar() == '-';
  if (negative) stream.nextChar();
  std::uint64_t magnitude = 0;
  for (;;) {
    const std::span<const std::uint8_t> bytes = stream.window();
    std::size_t k = 0;
    while (k < bytes.size() && bytes[k] >= '0' && bytes[k] <= '9')
      magnitude = magnitude * 10 + (bytes[k++] - '0');
    stream.skipBytes(k);
    if (k < bytes.size() || k == 0) break;
  }
  value = negative ? 0 - magnitude : magnitude;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  checklib::platform::startPlatform(argc, argv);
  checklib::startUp();
  std::uint64_t expected = 0;
  std::uint64_t found = 0;
  while (nextInt(checklib::answerFile, expected)) {
    if (!nextInt(checklib::outputFile, found) || found != expected) {
      checklib::finish(checklib::ResultCode::WrongAnswer, "differs");
    }
  }
  checklib::finish(checklib::ResultCode::Ok, "same");
}
