// The comparison used without a checker: the output's tokens (runs of
// bytes other than blanks) must equal the answer's, one by one.
#ifndef RUNNER_COMPARE_H_
#define RUNNER_COMPARE_H_

#include <string_view>

#include "runner/verdict.h"

namespace runner {

Judgement compareTokens(std::string_view output, std::string_view answer);

}  // namespace runner

#endif  // RUNNER_COMPARE_H_
