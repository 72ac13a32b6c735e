// Test seam for the bulk scans.
#ifndef CHECKER_ANSWER_SCAN_INTERNAL_H_
#define CHECKER_ANSWER_SCAN_INTERNAL_H_

namespace checker {

// With false, every scan takes its portable path, so that tests cover both
// paths on a machine with vector instructions. Default true.
void useVectorInstructions(bool allowed);

}  // namespace checker

#endif  // CHECKER_ANSWER_SCAN_INTERNAL_H_
