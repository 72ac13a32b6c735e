// The tests of a run: a folder's NAME.in files, in the order a person
// sorts them, each with its NAME.ans where there is one.
#ifndef RUNNER_TEST_CASES_H_
#define RUNNER_TEST_CASES_H_

#include <string>
#include <string_view>
#include <vector>

namespace runner {

struct TestCase {
  std::string name;    // NAME, without .in
  std::string input;   // the path of NAME.in
  std::string answer;  // the path of NAME.ans, empty if there is none
};

// Runs of digits compare by value ("2" before "10"), the rest byte by byte;
// names equal so far compare as bytes, so the order is total.
bool naturalLess(std::string_view a, std::string_view b);

// False if the folder cannot be read.
bool findTests(const std::string& dir, std::vector<TestCase>& tests);

}  // namespace runner

#endif  // RUNNER_TEST_CASES_H_
