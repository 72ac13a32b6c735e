// The checker of Pair Sum, for CMS: any two distinct positions whose values
// add up to t are accepted, and "impossible" only when the jury found no
// pair either. Compiled with the header beside it into check/checker
// (README.md in examples/packages).
#include <cstdint>
#include <vector>

#include "checklib-cms.hpp"

int main(int argc, char** argv) {
  using checklib::ResultCode, checklib::text, checklib::finish;
  checklib::startUp(argc, argv);
  checklib::InputStream& in = checklib::inputFile;
  checklib::InputStream& out = checklib::outputFile;
  const std::int64_t n = in.readInt(2, 100000, "n");
  const std::int64_t target = in.readInt(-2000000000, 2000000000, "t");
  const std::vector<std::int64_t> a = in.readInts(n, -1000000000, 1000000000, "a");
  const bool juryFound = checklib::answerFile.readWord() != "impossible";

  const std::string_view first = out.readWord();
  if (first == "impossible") {
    if (juryFound) finish(ResultCode::WrongAnswer, "\"impossible\", but the jury has a pair");
    finish(ResultCode::Ok, "no pair");
  }
  std::int64_t i = 0;
  for (const char c : first) {
    if (c < '0' || c > '9' || i > n) finish(ResultCode::PresentationError, "expected a position or \"impossible\"");
    i = i * 10 + (c - '0');
  }
  if (i < 1 || i > n) finish(ResultCode::WrongAnswer, text("position ", i, " is out of range [1, ", n, "]"));
  const std::int64_t j = out.readInt(1, n, "j");
  if (i == j) finish(ResultCode::WrongAnswer, text("the two positions are both ", i));
  const std::int64_t sum = a[static_cast<std::size_t>(i - 1)] + a[static_cast<std::size_t>(j - 1)];
  if (sum != target) finish(ResultCode::WrongAnswer, text("a[", i, "] + a[", j, "] = ", sum, ", not ", target));
  if (!juryFound) finish(ResultCode::Fail, text("the jury found no pair, the team found ", i, " ", j));
  finish(ResultCode::Ok, text("positions ", i, " and ", j));
}
