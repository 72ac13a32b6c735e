// The classic protocol's part of the whole-run fuzz target: the command line
// `in out ans [res [-kvaro]]`, and the console line, the result file in its
// two forms and the exit code that the protocol gives.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/whole_run.h"

namespace whole_run {

using fuzz::violated;

namespace {

constexpr std::array<int, 16> ArgumentCounts = {3, 3, 4, 4, 5, 5, 5, 4, 3, 4, 5, 0, 1, 2, 6, 7};
// "" stands for the free text of the input.
constexpr std::array<std::string_view, 4> InputNames = {"in.txt", "none.txt", "out.txt", ""};
constexpr std::array<std::string_view, 4> OutputNames = {"out.txt", "none.txt", "ans.txt", ""};
constexpr std::array<std::string_view, 4> AnswerNames = {"ans.txt", "none.txt", "in.txt", ""};
constexpr std::array<std::string_view, 4> ResultNames = {"res.txt", "", "out.txt", "-kvaro"};
constexpr std::array<std::string_view, 8> SwitchNames = {"-kvaro", "-KVARO", "-KvArO", "kvaro",
                                                         "-kvaroo", "", "-kvar", "-kvaro"};

std::string pick(std::string_view name, const std::string& freeText) {
  return name.empty() ? freeText : std::string(name);
}

std::vector<std::string> arguments(const Scenario& s) {
  const std::string all[5] = {
      pick(InputNames[s.names & 3], s.freeText), pick(OutputNames[(s.names >> 2) & 3], s.freeText),
      pick(AnswerNames[(s.names >> 4) & 3], s.freeText), pick(ResultNames[(s.names >> 6) & 3], s.freeText),
      pick(SwitchNames[s.lastName], s.freeText)};
  std::vector<std::string> list;
  const int count = ArgumentCounts[s.argumentCount];
  list.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) list.push_back(i < 5 ? all[i] : "extra");
  return list;
}

// The result file the arguments name, and its form, as the command line
// rules give them.
struct ResultTarget {
  bool named = false;
  std::string name;  // may be empty, a name that cannot be created
  bool xml = false;
};

bool isSwitch(const std::string& argument) {
  if (argument.size() != 6) return false;
  std::string upper = argument;
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return upper == "-KVARO";
}

ResultTarget resultTarget(const std::vector<std::string>& arguments) {
  const std::size_t n = arguments.size();
  if (n == 4) return {true, arguments[3], false};
  if (n == 5 && isSwitch(arguments[4])) return {true, arguments[3], true};
  return {};
}

constexpr std::string_view Titles[4] = {"ok ", "wrong answer ", "wrong output format ", "FAIL "};
constexpr std::string_view Outcomes[4] = {"accepted", "wrong-answer", "presentation-error", "fail"};

// The number the file reports, after checking its form; -1 for a file the
// faults left empty.
int checkResultFile(const std::string& bytes, bool xml, bool mayBeEmpty) {
  if (bytes.empty() && mayBeEmpty) return -1;
  std::string_view rest = bytes;
  auto take = [&rest](std::string_view prefix) {
    if (!rest.starts_with(prefix)) return false;
    rest.remove_prefix(prefix.size());
    return true;
  };
  if (!rest.ends_with("\r\n")) violated("result file does not end in CR LF", bytes);
  if (xml) {
    if (!take("<result outcome = \"")) violated("XML result opening", bytes);
    int number = -1;
    for (int i = 0; i < 4; ++i) {
      if (take(Outcomes[i]) && take("\">")) {
        number = i;
        break;
      }
    }
    if (number < 0) violated("XML result outcome word", bytes);
    if (!rest.ends_with("</result>\r\n")) violated("XML result closing", bytes);
    rest.remove_suffix(std::string_view("</result>\r\n").size());
    // Character data: printable ASCII and DEL, markup only as &amp;, &lt;
    // and the &gt; that breaks up "]]>", which XML forbids in text.
    if (rest.find("]]>") != std::string_view::npos) violated("XML result holds ]]>", bytes);
    for (std::size_t i = 0; i < rest.size(); ++i) {
      const auto c = static_cast<unsigned char>(rest[i]);
      if (c < 0x20 || c > 0x7F) violated("XML result holds a byte outside ASCII text", bytes);
      if (c == '<') violated("XML result holds a raw <", bytes);
      if (c == '&' && !rest.substr(i).starts_with("&amp;") && !rest.substr(i).starts_with("&lt;") &&
          !rest.substr(i).starts_with("&gt;")) {
        violated("XML result holds a raw &", bytes);
      }
    }
    return number;
  }
  if (!take(".Quivrel Result Number = ") || rest.empty() || rest[0] < '0' || rest[0] > '3') {
    violated("plain result number line", bytes);
  }
  const int number = rest[0] - '0';
  rest.remove_prefix(1);
  if (!take("\r\n.Result name (optional) = ") || !take(Titles[number]) || !take("\r\n.Check Comments = ")) {
    violated("plain result title line", bytes);
  }
  rest.remove_suffix(2);
  if (rest.size() > 255) violated("plain result comment over 255 bytes", bytes);
  // Not even a file name can bring a line end into the comment.
  if (rest.find_first_of("\r\n") != std::string_view::npos) {
    violated("plain result comment holds a line end", bytes);
  }
  return number;
}

// Whether `name` is a file the run had before it started.
bool present(const Scenario& s, const std::string& name) {
  for (int i = 0; i < 3; ++i) {
    if (name == FileNames[i]) return !s.absent[i];
  }
  return false;
}

}  // namespace

void setCommandLine(fake::FakePlatform& files, const Scenario& s) { files.setArguments(arguments(s)); }

void injectWriteFault(fake::FakePlatform& files, const Scenario& s) {
  switch (s.fault) {
    case Fault::CreateOnce: files.failCreate("res.txt", 1); break;
    case Fault::CreateAlways: files.failCreate("res.txt"); break;
    case Fault::WriteOnce: files.failWrite("res.txt", 1); break;
    case Fault::WriteAlways: files.failWrite("res.txt"); break;
    case Fault::CloseOnce: files.failClose("res.txt", 1); break;
    case Fault::CloseAlways: files.failClose("res.txt"); break;
    default: break;
  }
}

bool markerEndsData() { return true; }

void checkRun(const Run& run) {
  const Scenario& s = run.scenario;
  const int code = run.exitCode;
  if (code < 0 || code > 3) violated("exit code outside 0 to 3", std::to_string(code));
  // Only a Fail leaves its files open, and only a Fail sounds the tone.
  if (code != 3 && !run.files.openForReading().empty()) violated("files left open", run.files.openForReading());
  if ((code == 3) != (run.system.tones() > 0) || run.system.tones() > 2) {
    violated("tones and exit code 3 disagree", run.files.console());
  }
  if (!run.files.standardOutput().empty()) violated("standard output written", run.files.standardOutput());

  const std::vector<std::string> args = arguments(s);
  // The files the run reads keep every byte, whatever the result file's name.
  std::vector<std::string> read;
  for (std::size_t i = 0; i < 3 && i < args.size(); ++i) read.push_back(args[i]);
  checkUnchanged(run, read);
  const ResultTarget target = resultTarget(args);
  const std::string shown = checkConsole(run.system.rendered(), s.terminal, 1);
  if (target.named && shown != "\n") violated("console shows more than a line end with a result file", shown);
  bool resultIsRead = false;
  for (std::size_t i = 0; i < 3 && i < args.size(); ++i) {
    resultIsRead |= target.named && args[i] == target.name && present(s, args[i]);
  }
  if (resultIsRead && code != 3) violated("a result file that is read is not a Fail", target.name);
  if (target.named && target.name.empty() && (code != 3 || run.files.exists(""))) {
    violated("an empty result file name is not a Fail");
  }
  if (!target.named) {
    for (const std::string& a : args) {
      if (run.files.createCount(a) != 0) violated("result file without a name", a);
    }
  } else if (!resultIsRead && !target.name.empty()) {
    const bool faulted = target.name == "res.txt" && s.fault >= Fault::CreateOnce;
    if (code != 0 && code != 3) violated("exit code with a result file", std::to_string(code));
    if (run.files.createCount(target.name) > 2) violated("result file tried more than twice");
    if (!run.files.exists(target.name)) {
      if (!faulted) violated("no result file");
    } else {
      const std::string bytes = run.files.contents(target.name);
      const int number = checkResultFile(bytes, target.xml, faulted);
      if (number >= 0 && (number == 3) != (code == 3)) violated("result number and exit code disagree", bytes);
      if (faulted && number >= 0) {
        const std::string_view comment = "Can not write to Result file";
        if (number != 3 || bytes.find(comment) == std::string::npos) violated("fault not reported", bytes);
      }
    }
  }
}

}  // namespace whole_run
