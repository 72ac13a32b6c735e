/*
 * Turns finished test results into text, either a table with a closing summary line or one JSON
 * document. The functions return strings and leave the printing to the caller. Header and rows
 * take their columns from the same width constants and from Style, so both need the same Style to
 * line up. Comments and warnings pass through printable for the table and through quoted for JSON.
 */
#include "runner/report.h"

#include <cstdio>
#include <map>

namespace runner {
namespace {

// The checker's colours: bright green for an accept, bright red for a
// reject; the rest stand out apart.
const char* colourOf(Verdict verdict) {
  switch (verdict) {
    case Verdict::Accepted: return "\x1b[92m";
    case Verdict::WrongAnswer:
    case Verdict::PresentationError: return "\x1b[91m";
    case Verdict::JudgeError:
    case Verdict::Invalid: return "\x1b[95m";
    case Verdict::Ran: return "\x1b[96m";
    // Verdicts without a case, such as TimeLimit and MemoryLimit, get the bright yellow below.
    default: break;
  }
  return "\x1b[93m";
}

std::string fixed(double value, const char* unit) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f%s", value, unit);
  return text;
}

// The cast makes the division a real one: 1572864 bytes give "1.5".
std::string mebibytes(std::uint64_t bytes) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", static_cast<double>(bytes) / (1 << 20));
  return text;
}

// Width counts bytes, not characters. Longer text is kept whole and pushes the later columns
// right.
std::string padded(std::string text, std::size_t width) {
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

std::string padLeft(const std::string& text, std::size_t width) {
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

// Control bytes would move a terminal's cursor: shown as spaces.
std::string printable(std::string_view text) {
  std::string out;
  // Where char is signed, the bytes of a UTF-8 letter are negative and would pass for control
  // bytes without the cast.
  for (char c : text) out.push_back(static_cast<unsigned char>(c) < 0x20 || c == 0x7f ? ' ' : c);
  return out;
}

std::string quoted(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out.push_back('\\');
      out.push_back(c);
    } else if (c == '\n') {
      out += "\\n";
    } else if (byte < 0x20) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", byte);
      out += escape;
    } else {
      out.push_back(c);
    }
  }
  return out + "\"";
}

constexpr std::size_t VerdictWidth = 8, TimeWidth = 7, MemoryWidth = 8;

}  // namespace

std::string tableHeader(const Style& style) {
  return padded("test", style.nameWidth) + "  " + padded("verdict", VerdictWidth) + padLeft("cpu", TimeWidth) +
         padLeft("wall", TimeWidth + 1) + padLeft("MiB", MemoryWidth) + "  comment\n";
}

std::string tableRow(const TestResult& result, const Options& options, const Style& style) {
  const Verdict verdict = result.judgement.verdict;
  std::string row = padded(result.name, style.nameWidth) + "  ";
  const std::string code = padded(verdictCode(verdict), VerdictWidth);
  // The code is padded before the colour goes round it, as the escape bytes would otherwise count
  // towards the width.
  row += style.colour ? colourOf(verdict) + code + "\x1b[39m" : code;
  row += padLeft(fixed(result.cpuSeconds, ""), TimeWidth) + padLeft(fixed(result.wallSeconds, ""), TimeWidth + 1) +
         padLeft(mebibytes(result.peakBytes), MemoryWidth) + "  ";
  // Must follow the columns built above: the name's width plus 35. With names of 10 and a terminal
  // of 80, 45 are used and 35 left, so a comment of 50 bytes is cut to 32 and "...".
  const std::size_t used = style.nameWidth + 2 + VerdictWidth + 2 * TimeWidth + 1 + MemoryWidth + 2;
  std::string comment = printable(result.judgement.comment);
  if (style.width > 0) {
    // The sizes are unsigned, so a terminal narrower than the columns needs the comparison; the
    // difference would wrap to a huge room.
    const std::size_t room = static_cast<std::size_t>(style.width) > used ? static_cast<std::size_t>(style.width) - used : 0;
    if (comment.size() > room) comment = room > 3 ? comment.substr(0, room - 3) + "..." : std::string();
  }
  row += comment;
  while (!row.empty() && row.back() == ' ') row.pop_back();
  row += "\n";
  if (!result.warning.empty()) row += "  warning: " + printable(result.warning) + "\n";
  if (options.verbose && !result.solutionStderr.empty()) {
    std::string text = result.solutionStderr;
    // With a newline at the end, each find below succeeds and end is never npos.
    if (text.back() != '\n') text += "\n";
    std::size_t from = 0;
    while (from < text.size()) {
      const std::size_t end = text.find('\n', from);
      row += "  | " + text.substr(from, end - from) + "\n";
      from = end + 1;
    }
  }
  return row;
}

std::string summaryLine(const std::vector<TestResult>& results, const Options& options) {
  // The map sorts by the enum's values, so verdicts are listed in that order, whatever the order
  // of the tests.
  std::map<Verdict, int> counts;
  const TestResult* slowest = nullptr;
  for (const TestResult& result : results) {
    ++counts[result.judgement.verdict];
    // The strict comparison keeps the first of equally slow tests. Without results slowest stays
    // null and its part of the line is left out.
    if (slowest == nullptr || result.cpuSeconds > slowest->cpuSeconds) slowest = &result;
  }
  std::string line = std::to_string(results.size()) + (results.size() == 1 ? " test:" : " tests:");
  bool first = true;
  for (const auto& [verdict, count] : counts) {
    line += (first ? " " : ", ") + std::to_string(count) + " " + verdictCode(verdict);
    first = false;
  }
  if (slowest != nullptr) {
    line += "; slowest " + fixed(slowest->cpuSeconds, " s") + " of " + fixed(options.timeLimit, " s") + " (" +
            slowest->name + ")";
  }
  return line + "\n";
}

std::string json(const std::vector<TestResult>& results, const Options& options) {
  std::string out = "{\n  \"tests\": [";
  for (std::size_t i = 0; i < results.size(); ++i) {
    const TestResult& r = results[i];
    out += i == 0 ? "\n" : ",\n";
    out += "    {\"name\": " + quoted(r.name) + ", \"verdict\": \"" + verdictCode(r.judgement.verdict) + "\"";
    out += ", \"cpu\": " + fixed(r.cpuSeconds, "") + ", \"wall\": " + fixed(r.wallSeconds, "");
    out += ", \"memory_mib\": " + mebibytes(r.peakBytes);
    out += ", \"comment\": " + quoted(r.judgement.comment);
    // Written only for two or more judges. Entry j belongs to options.judges[j], so both lists
    // must keep the same order.
    if (r.judgeVerdicts.size() > 1) {
      out += ", \"judges\": {";
      for (std::size_t j = 0; j < r.judgeVerdicts.size(); ++j) {
        out += (j == 0 ? "\"" : ", \"") + std::string(judgeName(options.judges[j])) + "\": \"" +
               verdictCode(r.judgeVerdicts[j]) + "\"";
      }
      out += "}";
    }
    if (!r.warning.empty()) out += ", \"warning\": " + quoted(r.warning);
    if (options.verbose) out += ", \"stderr\": " + quoted(r.solutionStderr);
    out += "}";
  }
  // Without tests the bracket closes at once, giving "tests": [].
  out += results.empty() ? "],\n" : "\n  ],\n";
  std::map<Verdict, int> counts;
  for (const TestResult& r : results) ++counts[r.judgement.verdict];
  out += "  \"summary\": {";
  bool first = true;
  // Only verdicts that occurred get a key; without tests the summary is {}.
  for (const auto& [verdict, count] : counts) {
    out += (first ? "\"" : ", \"") + std::string(verdictCode(verdict)) + "\": " + std::to_string(count);
    first = false;
  }
  out += "},\n  \"time_limit\": " + fixed(options.timeLimit, "") + "\n}\n";
  return out;
}

}  // namespace runner
