// What a run shows: the table, a row a test, and the summary line, or the
// same as JSON; the progress line on a terminal.
#ifndef RUNNER_REPORT_H_
#define RUNNER_REPORT_H_

#include <string>
#include <vector>

#include "runner/options.h"
#include "runner/run.h"

namespace runner {

struct Style {
  bool colour = false;
  int width = 0;  // the terminal's width; 0: comments are not cut
  std::size_t nameWidth = 4;
};

std::string tableHeader(const Style& style);
std::string tableRow(const TestResult& result, const Options& options, const Style& style);
std::string summaryLine(const std::vector<TestResult>& results, const Options& options);
std::string json(const std::vector<TestResult>& results, const Options& options);

}  // namespace runner

#endif  // RUNNER_REPORT_H_
