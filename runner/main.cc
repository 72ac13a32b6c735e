// checklib-run: a setter's local judge. Runs a solution on a folder of
// tests, batch or interactive, and shows each test's verdict.
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <thread>

#include "runner/options.h"
#include "runner/process.h"
#include "runner/report.h"
#include "runner/run.h"
#include "runner/test_cases.h"

namespace runner {
namespace {

constexpr int ExitAllAccepted = 0;
constexpr int ExitNotAllAccepted = 1;
constexpr int ExitBadCall = 2;

int badCall(const std::string& why) {
  writeAll(2, "checklib-run: " + why + "\n" + UsageText);
  return ExitBadCall;
}

// Every program named must be there before any test runs.
std::string missingProgram(const Options& options) {
  for (const std::string* program : {&options.solution.front(), &options.checker, &options.interactor, &options.validator}) {
    if (!program->empty() && findProgram(*program).empty()) return *program;
  }
  return {};
}

std::string progressLine(std::size_t done, std::size_t total) {
  char text[64];
  std::snprintf(text, sizeof text, "[%zu/%zu] running...", done, total);
  return text;
}

bool useColour() {
  const char* term = std::getenv("TERM");
  return isTerminal(1) && std::getenv("NO_COLOR") == nullptr && (term == nullptr || std::string(term) != "dumb");
}

// Runs the tests on `jobs` threads; `show` gets each result in the tests'
// order as soon as it and every one before it are done.
template <typename Show>
std::vector<TestResult> runAll(const Options& options, const std::vector<TestCase>& tests, Show show) {
  std::vector<std::optional<TestResult>> done(tests.size());
  std::mutex mutex;
  std::condition_variable finished;
  std::atomic<std::size_t> next{0};
  const auto work = [&] {
    for (std::size_t i = next++; i < tests.size(); i = next++) {
      TestResult result = runTest(options, tests[i]);
      const std::lock_guard<std::mutex> lock(mutex);
      done[i] = std::move(result);
      finished.notify_one();
    }
  };
  const std::size_t threads = std::min<std::size_t>(static_cast<std::size_t>(options.jobs), tests.size());
  std::vector<std::thread> pool;
  for (std::size_t t = 0; t < threads; ++t) pool.emplace_back(work);
  std::vector<TestResult> results;
  for (std::size_t i = 0; i < tests.size(); ++i) {
    std::unique_lock<std::mutex> lock(mutex);
    finished.wait(lock, [&] { return done[i].has_value(); });
    results.push_back(std::move(*done[i]));
    lock.unlock();
    show(results.back(), i + 1);
  }
  for (std::thread& thread : pool) thread.join();
  return results;
}

int run(int argc, char** argv) {
  const ParsedOptions parsed = parseOptions(argc, argv);
  if (!parsed.ok) return badCall(parsed.error);
  if (parsed.help) {
    writeAll(1, UsageText);
    return ExitAllAccepted;
  }
  const Options& options = parsed.options;
  const std::string missing = missingProgram(options);
  if (!missing.empty()) return badCall("cannot run " + missing + ": no such executable");
  std::vector<TestCase> tests;
  if (options.testsDir.empty()) {
    std::string name = options.input.substr(options.input.find_last_of('/') + 1);
    if (name.ends_with(".in")) name.resize(name.size() - 3);
    tests.push_back({name, options.input, options.answer});
  } else if (!findTests(options.testsDir, tests)) {
    return badCall("cannot read the folder " + options.testsDir);
  }
  if (tests.empty()) return badCall("no NAME.in in " + options.testsDir);
  ignoreBrokenPipes();

  Style style;
  style.colour = useColour();
  style.width = isTerminal(1) ? terminalWidth(1) : 0;
  for (const TestCase& test : tests) style.nameWidth = std::max(style.nameWidth, test.name.size());
  const bool progress = isTerminal(2) && !options.json;
  if (!options.json) writeAll(1, tableHeader(style));
  const auto show = [&](const TestResult& result, std::size_t count) {
    if (progress) writeAll(2, "\r\x1b[K");
    if (!options.json) writeAll(1, tableRow(result, options, style));
    if (progress && count < tests.size()) {
      writeAll(2, progressLine(count, tests.size()));
    }
  };
  if (progress) writeAll(2, progressLine(0, tests.size()));
  const std::vector<TestResult> results = runAll(options, tests, show);
  writeAll(1, options.json ? json(results, options) : summaryLine(results, options));
  bool allPassed = true;
  for (const TestResult& result : results) {
    if (!result.startError.empty()) {
      writeAll(2, "checklib-run: " + result.startError + "\n");
      return ExitBadCall;
    }
    allPassed = allPassed && passed(result.judgement.verdict);
  }
  return allPassed ? ExitAllAccepted : ExitNotAllAccepted;
}

}  // namespace
}  // namespace runner

int main(int argc, char** argv) { return runner::run(argc, argv); }
