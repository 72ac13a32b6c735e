// integers_checker: an example of a checker built on the installed verdict
// library. The jury's answer holds integers separated by blanks (spaces,
// tabs, line ends); the contestant's output must hold the same integers in
// the same order, laid out in any way.
//
//   integers_checker <INPUT-FILE> <OUTPUT-FILE> <ANSWER-FILE> [<Result_File> [-kvaro]]
//
// The library does the rest: the command line, the three streams, the
// verdict on the console, in the result file and through the exit code, and
// the final check that nothing but blanks is left in the contestant's output.
// It builds with exceptions on or off: the library never throws.
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "checklib/checklib.h"
#include "platform/platform.h"

namespace {

using checklib::ResultCode;
using checklib::Text255;

// A number ends at a blank or at the end of the data.
constexpr checklib::CharSet NumberEnds{0x09, 0x0A, 0x0D, 0x20, checklib::EndMarker};

// The next number's text, or false when only blanks are left.
bool nextWord(checklib::InputStream& stream, Text255& word) {
  if (stream.seekEnd()) return false;
  word = stream.readUntil(checklib::CharSet{}, NumberEnds);
  return true;
}

// An optional minus and 1 to 18 digits, so that every value fits.
bool parseInteger(const Text255& word, std::int64_t& value) {
  const std::string_view text = word.view();
  const std::size_t digits = text.size() - (text.starts_with('-') ? 1 : 0);
  if (digits == 0 || digits > 18) return false;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc{} && end == text.data() + text.size();
}

Text255 decimal(std::int64_t value) {
  char digits[24];
  const auto result = std::to_chars(digits, digits + sizeof digits, value);
  return Text255(std::string_view(digits, static_cast<std::size_t>(result.ptr - digits)));
}

}  // namespace

int main(int argc, char** argv) {
  checklib::platform::startPlatform(argc, argv);
  checklib::startUp();

  std::int64_t count = 0;
  Text255 juryWord;
  while (nextWord(checklib::answerFile, juryWord)) {
    ++count;
    std::int64_t expected = 0;
    // The jury's fault: Fail, with the answer file's name added.
    if (!parseInteger(juryWord, expected)) {
      checklib::answerFile.streamFail(ResultCode::Fail, "Not an integer: " + juryWord);
    }
    Text255 word;
    if (!nextWord(checklib::outputFile, word)) {
      checklib::finish(ResultCode::PresentationError, "Number " + decimal(count) + " missing");
    }
    std::int64_t found = 0;
    if (!parseInteger(word, found)) {
      checklib::finish(ResultCode::PresentationError, "Not an integer: " + word);
    }
    if (found != expected) {
      checklib::finish(ResultCode::WrongAnswer,
                       "Wrong number " + decimal(count) + ": " + word + " <> " + juryWord);
    }
  }
  // Numbers left in the output make this a presentation error: finish checks.
  checklib::finish(ResultCode::Ok, decimal(count) + " numbers");
}
