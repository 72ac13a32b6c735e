// What the kattis protocol's programs share beyond the verdict: the command
// line up to the feedback directory and the arguments after it.
#ifndef CHECKLIB_KATTIS_INTERNAL_H_
#define CHECKLIB_KATTIS_INTERNAL_H_

#include <string_view>

namespace checklib::protocol {

// Takes `<input> <answer> <feedback_dir> [arguments...]`: the feedback
// directory for the verdict, the arguments for extraArguments(), the two
// files protected from the feedback files; opens nothing. A call without
// them is a Fail `usage`.
void takeCommandLine(std::string_view usage);

}  // namespace checklib::protocol

#endif  // CHECKLIB_KATTIS_INTERNAL_H_
