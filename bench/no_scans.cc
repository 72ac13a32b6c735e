// Stands in for the bulk scans in a benchmark build of the checker, so that
// bench/run.sh can time the byte-by-byte loop alone: a scan that decides
// nothing leaves every pair to it.
#include "checker/answer_scan.h"

namespace checker {

Agreed scanAgreeingLines(Bytes, Bytes, bool) { return {}; }

}  // namespace checker
