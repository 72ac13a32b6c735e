#include "checker/yes_no.h"

#include <utility>

#include "checker/answer_scan.h"
#include "checklib/checklib.h"

namespace checker {

namespace {

using checklib::ResultCode;
using checklib::Text255;

// Folded as the run's texts are encoded, so that a line quoted in a message
// stays text of that encoding (Cyrillic folds in code page 866 only).
Text255 normalised(const Text255& line) { return checklib::upperCase(checklib::trimSpaces(line)); }

bool isAnswer(const Text255& line) { return line.view() == "YES" || line.view() == "NO"; }

// Consumes, straight from the buffers, the line pairs whose outcome changes
// nothing: equal answers, or well-formed ones once a mismatch is known. The
// byte-by-byte loop takes the first pair that cannot be decided so. True if
// anything was consumed. The scan takes no byte outside its grammar, so it
// may be given bytes not yet searched for the end marker.
bool skipAgreeingLines(bool wrongFound) {
  using checklib::detail::BulkTaken;
  return checklib::detail::BulkReading::scanTwo(
      checklib::answerFile, checklib::outputFile, [wrongFound](Bytes jury, Bytes contestant) {
        const Agreed agreed = scanAgreeingLines(jury, contestant, wrongFound);
        return std::pair{BulkTaken{agreed.juryBytes, agreed.juryLineEnds},
                         BulkTaken{agreed.contestantBytes, agreed.contestantLineEnds}};
      });
}

// A pair the scan cannot decide (a tab, a long line) is mostly followed by
// more of its kind: after a try that decides nothing, the byte loop alone
// takes this many pairs, so that such files do not pay for a scan per line.
constexpr unsigned PairsAfterAMiss = 32;

// Whether a scan that decided nothing stopped at the data itself rather than
// at the end of a buffer, which every big file meets once per refill.
bool missedOnTheData() {
  constexpr std::size_t LongestLine = checklib::Text255::MaxLength + 2;  // with CR LF
  return checklib::answerFile.window().size() > LongestLine && checklib::outputFile.window().size() > LongestLine;
}

}  // namespace

Judgement judgeYesNoAnswers() {
  bool wrongFound = false;
  Text255 firstMismatch;
  // The answer file decides how many answers there are; its blank lines are
  // passed over, while every line of the contestant's output counts.
  unsigned pairsWithoutScan = 0;
  while (!checklib::answerFile.seekEnd()) {
    if (pairsWithoutScan > 0) {
      --pairsWithoutScan;
    } else if (skipAgreeingLines(wrongFound)) {
      continue;
    } else if (missedOnTheData()) {
      pairsWithoutScan = PairsAfterAMiss;
    }
    const Text255 juryLine = normalised(checklib::answerFile.readLine());
    // A broken jury file must stop the judging, not hand out wrong answers.
    if (!isAnswer(juryLine)) checklib::answerFile.streamFail(ResultCode::Fail, "Unknown response: " + juryLine);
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
