#include "runner/options.h"

#include <cerrno>
#include <cstdlib>
#include <string_view>

namespace runner {

const char* const UsageText =
    "usage: checklib-run [options] -- SOLUTION [ARGS...]\n"
    "  --tests DIR             every NAME.in in DIR, with NAME.ans beside it where there is one\n"
    "  --input FILE            one test (with --answer FILE)\n"
    "  --checker PROG          the checker (default: the output must equal the answer token by token)\n"
    "  --interactor PROG       an interactive problem's interactor\n"
    "  --protocol P            classic, kattis or cms (default classic)\n"
    "  --validator PROG        validates each input first\n"
    "  --time-limit S          the solution's CPU time (default 2)\n"
    "  --memory MIB            its address space (default 1024)\n"
    "  --wall-limit S          its wall time (default 3 x the time limit + 1)\n"
    "  --judge J               kattis, domjudge, cms, ejudge or all\n"
    "  --transcript DIR        NAME.interaction for each interactive test\n"
    "  --jobs N                tests run in parallel (default 1)\n"
    "  --passes N              passes of a multi-pass problem (default 2)\n"
    "  --json                  the results as JSON\n"
    "  --verbose               the solution's standard error under each test\n";

namespace {

bool parseNumber(std::string_view text, double& value) {
  const std::string copy(text);
  char* end = nullptr;
  errno = 0;
  value = std::strtod(copy.c_str(), &end);
  return !copy.empty() && end == copy.c_str() + copy.size() && errno == 0 && value > 0 && value < 1e6;
}

bool parseCount(std::string_view text, int& value) {
  double number = 0;
  if (!parseNumber(text, number) || number != static_cast<int>(number)) return false;
  value = static_cast<int>(number);
  return true;
}

bool parseProtocol(std::string_view text, Protocol& protocol) {
  if (text == "classic") protocol = Protocol::Classic;
  else if (text == "kattis") protocol = Protocol::Kattis;
  else if (text == "cms") protocol = Protocol::Cms;
  else return false;
  return true;
}

bool parseJudges(std::string_view text, std::vector<Judge>& judges) {
  if (text == "kattis") judges = {Judge::Kattis};
  else if (text == "domjudge") judges = {Judge::Domjudge};
  else if (text == "cms") judges = {Judge::Cms};
  else if (text == "ejudge") judges = {Judge::Ejudge};
  else if (text == "all") judges = {Judge::Kattis, Judge::Domjudge, Judge::Cms, Judge::Ejudge};
  else return false;
  return true;
}

ParsedOptions bad(std::string error) {
  ParsedOptions parsed;
  parsed.error = std::move(error);
  return parsed;
}

}  // namespace

ParsedOptions parseOptions(int argc, char** argv) {
  ParsedOptions parsed;
  Options& o = parsed.options;
  std::string judge;
  int i = 1;
  for (; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--") {
      ++i;
      break;
    }
    if (arg == "--help" || arg == "-h") {
      parsed.help = true;
      parsed.ok = true;
      return parsed;
    }
    if (arg == "--json") {
      o.json = true;
      continue;
    }
    if (arg == "--verbose") {
      o.verbose = true;
      continue;
    }
    if (i + 1 >= argc) return bad("option " + std::string(arg) + " needs a value");
    const std::string_view value = argv[++i];
    bool good = true;
    if (arg == "--tests") o.testsDir = value;
    else if (arg == "--input") o.input = value;
    else if (arg == "--answer") o.answer = value;
    else if (arg == "--checker") o.checker = value;
    else if (arg == "--interactor") o.interactor = value;
    else if (arg == "--validator") o.validator = value;
    else if (arg == "--transcript") o.transcriptDir = value;
    else if (arg == "--protocol") good = parseProtocol(value, o.protocol);
    else if (arg == "--time-limit") good = parseNumber(value, o.timeLimit);
    else if (arg == "--wall-limit") good = parseNumber(value, o.wallLimit);
    else if (arg == "--judge") good = parseJudges(value, o.judges);
    else if (arg == "--jobs") good = parseCount(value, o.jobs);
    else if (arg == "--passes") good = parseCount(value, o.passes);
    else if (arg == "--memory") {
      double mib = 0;
      good = parseNumber(value, mib);
      o.memoryMib = static_cast<std::uint64_t>(mib);
    } else {
      return bad("unknown option " + std::string(arg));
    }
    if (!good) return bad("bad value for " + std::string(arg) + ": " + std::string(value));
  }
  for (; i < argc; ++i) o.solution.emplace_back(argv[i]);
  if (o.solution.empty()) return bad("no solution given after --");
  if (o.testsDir.empty() == o.input.empty()) return bad("give either --tests DIR or --input FILE");
  if (!o.answer.empty() && o.input.empty()) return bad("--answer goes with --input");
  if (!o.checker.empty() && !o.interactor.empty()) return bad("give --checker or --interactor, not both");
  if (o.judges.empty()) o.judges = {judgeOf(o.protocol)};
  parsed.ok = true;
  return parsed;
}

Judge judgeOf(Protocol protocol) {
  switch (protocol) {
    case Protocol::Kattis: return Judge::Kattis;
    case Protocol::Cms: return Judge::Cms;
    case Protocol::Classic: break;
  }
  return Judge::Ejudge;
}

const char* judgeName(Judge judge) {
  switch (judge) {
    case Judge::Kattis: return "Kattis";
    case Judge::Domjudge: return "DOMjudge";
    case Judge::Cms: return "CMS";
    case Judge::Ejudge: break;
  }
  return "ejudge";
}

}  // namespace runner
