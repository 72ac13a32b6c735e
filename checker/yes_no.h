// The problem's own rule: every line of the jury answer holds YES or NO, and
// the contestant's output must hold the same answers on the same lines.
#ifndef CHECKER_YES_NO_H_
#define CHECKER_YES_NO_H_

#include "checklib/checklib.h"

namespace checker {

struct Judgement {
  checklib::ResultCode code;
  checklib::Text255 comment;
};

// Compares the opened streams and returns the verdict to finish with. A
// stream that fails (a read error, a line over 255 bytes) still ends the run.
Judgement judgeYesNoAnswers();

// Judges and ends the run through finish().
[[noreturn]] void checkYesNoAnswers();

}  // namespace checker

#endif  // CHECKER_YES_NO_H_
