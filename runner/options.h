// checklib-run's command line: what to run, on which tests, under which
// limits and judges.
#ifndef RUNNER_OPTIONS_H_
#define RUNNER_OPTIONS_H_

#include <cstdint>
#include <string>
#include <vector>

namespace runner {

enum class Protocol { Classic, Kattis, Cms };
enum class Judge { Kattis, Domjudge, Cms, Ejudge };

struct Options {
  std::string testsDir;
  std::string input, answer;  // one test, when testsDir is empty
  std::string checker, interactor, validator, transcriptDir;
  Protocol protocol = Protocol::Classic;
  double timeLimit = 2;
  double wallLimit = 0;  // 0: three times the time limit and a second
  std::uint64_t memoryMib = 1024;
  // The judges whose verdicts are worked out; the first is the one shown.
  std::vector<Judge> judges;
  int jobs = 1;
  int passes = 2;
  bool json = false;
  bool verbose = false;
  std::vector<std::string> solution;  // the program and its arguments

  double wall() const { return wallLimit > 0 ? wallLimit : 3 * timeLimit + 1; }
};

struct ParsedOptions {
  bool ok = false;
  bool help = false;
  std::string error;  // why the call is bad, when not ok
  Options options;
};

ParsedOptions parseOptions(int argc, char** argv);

// The judge whose way a protocol's programs are run by default.
Judge judgeOf(Protocol protocol);
const char* judgeName(Judge judge);  // "Kattis", "DOMjudge", "CMS", "ejudge"

extern const char* const UsageText;

}  // namespace runner

#endif  // RUNNER_OPTIONS_H_
