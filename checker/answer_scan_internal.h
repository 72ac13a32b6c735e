// Test seam for the bulk scans.
#ifndef CHECKER_ANSWER_SCAN_INTERNAL_H_
#define CHECKER_ANSWER_SCAN_INTERNAL_H_

#include "checker/answer_scan.h"

namespace checker {

// With false, every scan takes its portable path, so that tests cover both
// paths on a machine with vector instructions. Default true.
void useVectorInstructions(bool allowed);

// What scanAgreeingLines takes through its bulk runs alone, before the first
// pair they leave: tests tell by it that a layout is read in bulk, not a line
// at a time.
Agreed scanRunsOnly(Bytes jury, Bytes contestant, bool wrongFound);

}  // namespace checker

#endif  // CHECKER_ANSWER_SCAN_INTERNAL_H_
