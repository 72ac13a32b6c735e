#include "runner/test_cases.h"

#include <algorithm>

#include "runner/process.h"

namespace runner {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view digitRun(std::string_view text, std::size_t from) {
  std::size_t end = from;
  while (end < text.size() && isDigit(text[end])) ++end;
  return text.substr(from, end - from);
}

// Compares two runs of digits by value: leading zeros aside, the longer is
// larger, and runs of one length compare as text. 0 if equal.
int compareNumbers(std::string_view a, std::string_view b) {
  const auto strip = [](std::string_view run) {
    const std::size_t first = run.find_first_not_of('0');
    return first == std::string_view::npos ? std::string_view() : run.substr(first);
  };
  const std::string_view x = strip(a), y = strip(b);
  if (x.size() != y.size()) return x.size() < y.size() ? -1 : 1;
  return x.compare(y);
}

}  // namespace

bool naturalLess(std::string_view a, std::string_view b) {
  std::size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    if (isDigit(a[i]) && isDigit(b[j])) {
      const std::string_view x = digitRun(a, i), y = digitRun(b, j);
      const int order = compareNumbers(x, y);
      if (order != 0) return order < 0;
      i += x.size();
      j += y.size();
      continue;
    }
    if (a[i] != b[j]) return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[j]);
    ++i;
    ++j;
  }
  if (a.size() - i != b.size() - j) return a.size() - i < b.size() - j;
  return a < b;
}

bool findTests(const std::string& dir, std::vector<TestCase>& tests) {
  std::vector<std::string> names;
  if (!listDirectory(dir, names)) return false;
  constexpr std::string_view InputSuffix = ".in";
  for (const std::string& file : names) {
    if (file.size() <= InputSuffix.size() || !file.ends_with(InputSuffix)) continue;
    TestCase test;
    test.name = file.substr(0, file.size() - InputSuffix.size());
    const std::string base = dir + "/";
    test.input = base;
    test.input += file;
    if (!fileExists(test.input)) continue;
    std::string answer = base;
    answer += test.name;
    answer += ".ans";
    if (fileExists(answer)) test.answer = answer;
    tests.push_back(std::move(test));
  }
  std::sort(tests.begin(), tests.end(),
            [](const TestCase& x, const TestCase& y) { return naturalLess(x.name, y.name); });
  return true;
}

}  // namespace runner
