#include "runner/verdict.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace runner {
namespace {

// A solution that failed with its peak this close to the memory limit ran
// out of memory: a refused allocation ends a program in a way of its own
// choosing (an exception, a null pointer), and the peak is the one sign
// they share. The address space a program maps but never touches (its
// libraries, its stacks) keeps the resident peak a few MiB under the limit.
constexpr std::uint64_t MemoryMargin = 16ull << 20;

constexpr int KattisAccepted = 42;
constexpr int KattisRejected = 43;

std::string seconds(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f s", value);
  return text;
}

bool isReject(Verdict verdict) {
  return verdict == Verdict::WrongAnswer || verdict == Verdict::PresentationError;
}

}  // namespace

std::string describeExit(const Exit& exit) {
  if (exit.exited) return "exit code " + std::to_string(exit.code);
  const char* name = sigabbrev_np(exit.signal);
  return "signal " + std::to_string(exit.signal) + (name != nullptr ? std::string(" (SIG") + name + ")" : "");
}

const char* verdictCode(Verdict verdict) {
  switch (verdict) {
    case Verdict::Accepted: return "AC";
    case Verdict::WrongAnswer: return "WA";
    case Verdict::PresentationError: return "PE";
    case Verdict::TimeLimit: return "TLE";
    case Verdict::MemoryLimit: return "MLE";
    case Verdict::RunError: return "RTE";
    case Verdict::JudgeError: return "JE";
    case Verdict::Invalid: return "INVALID";
    case Verdict::Ran: break;
  }
  return "RUN";
}

const char* verdictName(Verdict verdict) {
  switch (verdict) {
    case Verdict::Accepted: return "accepted";
    case Verdict::WrongAnswer: return "wrong answer";
    case Verdict::PresentationError: return "presentation error";
    case Verdict::TimeLimit: return "time limit";
    case Verdict::MemoryLimit: return "memory limit";
    case Verdict::RunError: return "run error";
    case Verdict::JudgeError: return "judge error";
    case Verdict::Invalid: return "invalid input";
    case Verdict::Ran: break;
  }
  return "run";
}

bool passed(Verdict verdict) { return verdict == Verdict::Accepted || verdict == Verdict::Ran; }

Judgement solutionFailure(const SolutionRun& run, const Options& options, std::string_view idle) {
  if (run.killedAfterReject) return {};
  const Exit& exit = run.exit;
  if (exit.cpuSeconds > options.timeLimit) {
    return {Verdict::TimeLimit, "CPU " + seconds(exit.cpuSeconds) + " over the limit of " + seconds(options.timeLimit)};
  }
  if (run.wallKilled) return {Verdict::TimeLimit, std::string(idle)};
  const bool failed = !exit.exited || exit.code != 0;
  if (!failed) return {};
  const std::uint64_t limit = options.memoryMib << 20;
  if (exit.peakBytes + MemoryMargin >= limit) {
    return {Verdict::MemoryLimit, describeExit(exit) + " with its memory at the limit"};
  }
  if (!exit.exited && exit.signal == SIGXCPU) {
    return {Verdict::TimeLimit, "CPU over the limit of " + seconds(options.timeLimit)};
  }
  return {Verdict::RunError, describeExit(exit)};
}

std::string firstLine(std::string_view text) {
  const std::size_t end = text.find('\n');
  std::string_view line = text.substr(0, end);
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (!line.empty() && blank(line.front())) line.remove_prefix(1);
  while (!line.empty() && blank(line.back())) line.remove_suffix(1);
  return std::string(line);
}

Judgement readVerdict(Protocol protocol, const Exit& exit, std::string_view message,
                      std::string_view outcome, std::string_view role) {
  const std::string firstSaid = firstLine(message);
  const std::string failed = std::string(role) + " failed (" + describeExit(exit) + ")" + (firstSaid.empty() ? "" : ": " + firstSaid);
  if (!exit.exited) return {Verdict::JudgeError, failed};
  switch (protocol) {
    case Protocol::Classic:
      if (exit.code == 0) return {Verdict::Accepted, firstSaid};
      if (exit.code == 1) return {Verdict::WrongAnswer, firstSaid};
      if (exit.code == 2) return {Verdict::PresentationError, firstSaid};
      return {Verdict::JudgeError, failed};
    case Protocol::Kattis:
      if (exit.code == KattisAccepted) return {Verdict::Accepted, firstSaid};
      if (exit.code == KattisRejected) return {Verdict::WrongAnswer, firstSaid};
      return {Verdict::JudgeError, failed};
    case Protocol::Cms: break;
  }
  if (exit.code != 0) return {Verdict::JudgeError, failed};
  // CMS shows contestants the first line; the line for the jury, which a
  // setter wants, follows it.
  constexpr std::string_view AdminPrefix = "ADMIN_MESSAGE:";
  const std::size_t admin = message.find(AdminPrefix);
  const std::string said = admin == std::string_view::npos ? firstSaid : firstLine(message.substr(admin + AdminPrefix.size()));
  const std::string score = firstLine(outcome);
  char* end = nullptr;
  const double value = std::strtod(score.c_str(), &end);
  if (score.empty() || end != score.c_str() + score.size()) {
    return {Verdict::JudgeError, std::string(role) + " wrote no outcome: \"" + score + "\""};
  }
  if (value >= 1) return {Verdict::Accepted, said};
  if (value <= 0) return {Verdict::WrongAnswer, said};
  return {Verdict::WrongAnswer, "score " + score + (said.empty() ? "" : ": " + said)};
}

Judgement combine(Judge judge, const Judgement& interactor, bool interactorFirst,
                  const Judgement& solution) {
  if (interactor.verdict == Verdict::JudgeError) return interactor;
  const bool followsFirstReject = judge == Judge::Kattis || judge == Judge::Domjudge;
  if (followsFirstReject && interactorFirst && isReject(interactor.verdict)) return interactor;
  if (solution.verdict != Verdict::Accepted) return solution;
  return interactor;
}

}  // namespace runner
