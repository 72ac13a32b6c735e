#include "runner/compare.h"

#include <string>

namespace runner {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// The next token from `at`, empty at the end; `at` moves past it.
std::string_view nextToken(std::string_view text, std::size_t& at) {
  while (at < text.size() && isBlank(text[at])) ++at;
  const std::size_t from = at;
  while (at < text.size() && !isBlank(text[at])) ++at;
  return text.substr(from, at - from);
}

std::string shown(std::string_view token) {
  constexpr std::size_t Longest = 40;
  if (token.size() <= Longest) return std::string(token);
  return std::string(token.substr(0, Longest)) + "...";
}

}  // namespace

Judgement compareTokens(std::string_view output, std::string_view answer) {
  std::size_t inOutput = 0, inAnswer = 0;
  for (long count = 1;; ++count) {
    const std::string_view got = nextToken(output, inOutput);
    const std::string_view expected = nextToken(answer, inAnswer);
    if (got.empty() && expected.empty()) {
      return {Verdict::Accepted, std::to_string(count - 1) + " tokens"};
    }
    const std::string where = "token " + std::to_string(count) + ": ";
    if (got.empty()) return {Verdict::WrongAnswer, where + "the output ended, expected " + shown(expected)};
    if (expected.empty()) return {Verdict::WrongAnswer, where + "more output than the answer: " + shown(got)};
    if (got != expected) {
      return {Verdict::WrongAnswer, where + "expected " + shown(expected) + ", found " + shown(got)};
    }
  }
}

}  // namespace runner
