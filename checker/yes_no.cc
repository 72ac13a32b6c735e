#include "checker/yes_no.h"

#include "checker/answer_scan.h"
#include "checklib/checklib.h"

namespace checker {

namespace {

using checklib::ResultCode;
using checklib::Text255;

Text255 normalised(const Text255& line) { return checklib::upperCase866(checklib::trimSpaces(line)); }

bool isAnswer(const Text255& line) { return line.view() == "YES" || line.view() == "NO"; }

// Consumes, straight from the buffers, the line pairs whose outcome changes
// nothing: equal answers, or well-formed ones once a mismatch is known. The
// byte-by-byte loop takes the first pair that cannot be decided so. True if
// anything was consumed.
bool skipAgreeingLines(bool wrongFound) {
  const Agreed agreed = scanAgreeingLines(checklib::answerFile.window(), checklib::outputFile.window(), wrongFound);
  if (agreed.jury == 0) return false;
  checklib::answerFile.skipBytes(agreed.jury);
  checklib::outputFile.skipBytes(agreed.contestant);
  return true;
}

}  // namespace

Judgement judgeYesNoAnswers() {
  bool wrongFound = false;
  Text255 firstMismatch;
  // The answer file decides how many answers there are; its blank lines are
  // passed over, while every line of the contestant's output counts.
  while (!checklib::answerFile.seekEnd()) {
    if (skipAgreeingLines(wrongFound)) continue;
    const Text255 juryLine = normalised(checklib::answerFile.readLine());
    const Text255 contestantLine = normalised(checklib::outputFile.readLine());
    if (!isAnswer(contestantLine)) return {ResultCode::PresentationError, "Unknown response: " + contestantLine};
    if (!wrongFound && juryLine != contestantLine) {
      wrongFound = true;
      firstMismatch = "Wrong response: " + contestantLine + " <> " + juryLine;
    }
  }
  if (!checklib::outputFile.seekEnd()) return {ResultCode::PresentationError, "Extra data in file"};
  if (wrongFound) return {ResultCode::WrongAnswer, firstMismatch};
  return {ResultCode::Ok, "Ok"};
}

void checkYesNoAnswers() {
  const Judgement judgement = judgeYesNoAnswers();
  checklib::finish(judgement.code, judgement.comment);
}

}  // namespace checker
