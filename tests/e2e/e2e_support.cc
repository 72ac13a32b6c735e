// The parts of the end-to-end support that are the same on every system.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gtest/gtest.h"
#include "tests/e2e/e2e_support.h"

namespace e2e {

Run judge(const Sandbox& dir, std::string_view output, std::optional<std::string_view> answer,
          const std::vector<std::string>& extra) {
  dir.write("in.txt", "");
  dir.write("out.txt", output);
  if (answer) dir.write("ans.txt", *answer);
  Launch launch;
  launch.args = {"in.txt", "out.txt", "ans.txt"};
  launch.args.insert(launch.args.end(), extra.begin(), extra.end());
  return runChecker(dir, launch);
}

void writeWrongAnswerTest(const Sandbox& dir) {
  dir.write("in.txt", "");
  dir.write("out.txt", "NO\r\n");
  dir.write("ans.txt", "YES\r\n");
}

void expectRun(const Run& run, std::string_view console, int exitCode, std::string_view label) {
  EXPECT_EQ(run.out, "") << label << ": nothing may go to stdout";
  EXPECT_EQ(run.err, console) << label << ": console";
  EXPECT_EQ(run.status(), "exit " + std::to_string(exitCode)) << label;
}

std::string withLfLineEnds(std::string_view bytes) {
  std::string kept;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] != '\r' || i + 1 == bytes.size() || bytes[i + 1] != '\n') kept += bytes[i];
  }
  return kept;
}

}  // namespace e2e
