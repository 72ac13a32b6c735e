// The problem's own rule: every line of the jury answer holds YES or NO, and
// the contestant's output must hold the same answers on the same lines.
#ifndef CHECKER_YES_NO_H_
#define CHECKER_YES_NO_H_

namespace checker {

// Compares the opened streams and ends the run through finish().
[[noreturn]] void checkYesNoAnswers();

}  // namespace checker

#endif  // CHECKER_YES_NO_H_
