// What the kattis protocol's programs share beyond the verdict: the command
// line up to the feedback directory and the arguments after it.
#ifndef CHECKLIB_KATTIS_INTERNAL_H_
#define CHECKLIB_KATTIS_INTERNAL_H_

#include <array>
#include <string_view>

namespace checklib::protocol {

// Takes `<input> <answer> <feedback_dir> [arguments...]`: the feedback
// directory for the verdict, the arguments for extraArguments(), the two
// files protected from the feedback files; opens nothing. A call without
// them is a Fail `usage`.
void takeCommandLine(std::string_view usage);

// Writes a file of the feedback directory as the verdict's files are
// written; false if it could not be.
bool writeFeedbackFile(std::string_view name, std::string_view bytes);
// The path of a file of the feedback directory; false if it does not fit.
bool feedbackFilePath(std::string_view name, std::array<char, 8192>& path, std::string_view& joined);

// From now on the judge message and the team message are added to the files
// earlier passes of the run wrote, where there are such files.
void appendToFeedback();

}  // namespace checklib::protocol

#endif  // CHECKLIB_KATTIS_INTERNAL_H_
