// The token comparator: the answer's tokens in the output, in order, as the
// package format's default output validator compares them, under the
// package's flags (checklib::PackageFlags).
#ifndef TOKENS_COMPARE_TOKENS_H_
#define TOKENS_COMPARE_TOKENS_H_

#include "checklib/checklib.h"

namespace tokens {

// Reads checklib::answerFile and checklib::outputFile to their ends and
// finishes the run: accepted when every token agrees and nothing but white
// space is left; else the first difference, by the output's line and the
// token's number in the file, quoting both tokens:
//   wrong answer          a token differs, or a real number is too far off
//                         or missing where the answer has one
//   presentation error    the output ends early or goes on, or (space change
//                         sensitive) the white space between tokens differs
// White space is C's isspace set in the "C" locale: space, tab, LF, CR,
// vertical tab and form feed.
[[noreturn]] void compareTokens(const checklib::PackageFlags& flags);

}  // namespace tokens

#endif  // TOKENS_COMPARE_TOKENS_H_
