// A CMS Communication task with two solution processes: the test input holds
// n and n numbers; process 0 is given the first half and process 1 the
// second, each as k and then k numbers, one a line, and each answers the
// sum of its numbers. Then process 1 is told process 0's sum, "add s", and
// answers the sum of all the numbers.
#include <cstdint>
#include <vector>

#include "checklib/interactor.h"

namespace {

using checklib::ResultCode;

constexpr std::int64_t MaxValue = 1000000000;

// Sends numbers[from, to) to process `index` and reads the sum it answers.
std::int64_t askSum(std::size_t index, const std::vector<std::int64_t>& numbers, std::size_t from,
                    std::size_t to) {
  std::int64_t sum = 0;
  checklib::sendTo(index, to - from);
  for (std::size_t i = from; i < to; ++i) {
    checklib::sendTo(index, numbers[i]);
    sum += numbers[i];
  }
  const std::int64_t answered = checklib::solutionAt(index).readInt(0, MaxValue * 1000000, "sum");
  if (answered != sum) {
    checklib::finish(ResultCode::WrongAnswer, checklib::text("process ", index, " answered ", answered, ", not ", sum));
  }
  return sum;
}

}  // namespace

int main(int argc, char** argv) {
  checklib::startInteractor(argc, argv);
  if (checklib::solutionCount() != 2) checklib::finish(ResultCode::Fail, "the task runs two processes");
  const std::int64_t n = checklib::inputFile.readInt(2, 1000000, "n");
  const std::vector<std::int64_t> numbers = checklib::inputFile.readInts(n, 0, MaxValue, "a");
  const std::size_t half = numbers.size() / 2;
  const std::int64_t first = askSum(0, numbers, 0, half);
  const std::int64_t second = askSum(1, numbers, half, numbers.size());
  checklib::sendTo(1, "add ", first);
  const std::int64_t total = checklib::solutionAt(1).readInt(0, MaxValue * 1000000, "total");
  if (total != first + second) {
    checklib::finish(ResultCode::WrongAnswer, checklib::text("the total answered is ", total, ", not ", first + second));
  }
  checklib::finish(ResultCode::Ok, checklib::text("the total of ", n, " numbers"));
}
