// A checker that does what the test input's first word says, built for
// every judge protocol: the verdicts, scores, messages and arguments whose
// reporting differs between them.
#include <cmath>
#include <cstdint>
#include <string_view>

#include "checklib/checklib.h"
#include "platform/platform.h"

namespace {

using checklib::ResultCode;

// Bytes first to last, as one text.
checklib::Text255 byteRun(unsigned first, unsigned last) {
  checklib::Text255 bytes;
  for (unsigned b = first; b <= last; ++b) bytes.push(static_cast<std::uint8_t>(b));
  return bytes;
}

}  // namespace

int main(int argc, char** argv) {
  checklib::platform::startPlatform(argc, argv);
  // A last argument "utf8" or "cp866" names the encoding; else the
  // protocol's default.
  const std::string_view last = argc > 1 ? std::string_view(argv[argc - 1]) : std::string_view();
  if (last == "utf8") {
    checklib::startUp(checklib::TextEncoding::Utf8);
  } else if (last == "cp866") {
    checklib::startUp(checklib::TextEncoding::Cp866);
  } else {
    checklib::startUp();
  }
  const std::string_view mode = checklib::inputFile.readWord();
  if (mode == "ok") checklib::finish(ResultCode::Ok, "all good");
  if (mode == "wrong") checklib::finish(ResultCode::WrongAnswer, "wrong");
  if (mode == "format") checklib::finish(ResultCode::PresentationError, "badly formed");
  if (mode == "fail") checklib::finish(ResultCode::Fail, "the jury is wrong");
  if (mode == "code") checklib::finish(static_cast<ResultCode>(9), "no such code");
  if (mode == "score") {
    const double score = checklib::inputFile.readReal(-10, 10);
    checklib::finishWithScore(score, "scored");
  }
  if (mode == "nan") checklib::finishWithScore(std::nan(""), "scored");
  if (mode == "minus-nan") checklib::finishWithScore(-std::nan(""), "scored");
  if (mode == "team") {
    checklib::teamMessage("Look at line 2");
    const double score = checklib::inputFile.readReal(0, 1);
    checklib::finishWithScore(score, "the jury's line 2 is 17");
  }
  if (mode == "bytes") {
    // Every byte value: the low half in the team message, the high half in
    // the judges' comment.
    checklib::teamMessage(byteRun(0, 0x7F));
    checklib::finish(ResultCode::WrongAnswer, byteRun(0x80, 0xFF));
  }
  if (mode == "arguments") {
    checklib::Text255 listed("arguments:");
    for (const std::string_view argument : checklib::extraArguments()) listed = checklib::text(listed, " [", argument, "]");
    checklib::finish(ResultCode::Ok, listed);
  }
  if (mode == "output") {
    // The contestant's output as one line, up to 255 bytes.
    checklib::finish(ResultCode::WrongAnswer, checklib::outputFile.readLine());
  }
  if (mode == "quote") {
    // The contestant's line shown to the team and to the judges.
    const checklib::Text255 line = checklib::outputFile.readLine();
    checklib::teamMessage(line);
    checklib::finish(ResultCode::WrongAnswer, line);
  }
  if (mode == "answer-word") {
    const std::string_view word = checklib::answerFile.readWord();
    checklib::finish(ResultCode::WrongAnswer, word);
  }
  return 0;
}
