// A whole checker run over in-memory files: start-up, the YES/NO rule and
// finish, with arbitrary file bytes, argument shapes and one optional fault.
//
// Each input runs twice, once with the files handed out a byte at a time and
// once in chunks of a size taken from the input, and both runs must leave
// the same traces: exit code, console, result files. On top of that every run
// must end through finish with a code 0 to 3, leave a result file in one of
// its two forms, and give a console line a judge's terminal can show safely.
//
// Input layout (missing bytes read as zero):
//   0      argument count, by ArgumentCounts
//   1      names of arguments 1 to 4: two bits each, by the *Names tables
//   2      bits 0-2 argument 5 (SwitchNames), bit 3 console is a terminal,
//          bits 4-6 in.txt, out.txt, ans.txt absent, bit 7 one file unopenable
//   3-4    chunk size, little-endian; with bit 0 of byte 5 adds 65536;
//          taken modulo 70000, plus one
//   5      bits 1-4 the fault, by Fault; bits 5-6 which file is unopenable
//          (out.txt, ans.txt, in.txt, out.txt), bit 7 why (Unusable or
//          SystemFault)
//   6-7    offset of a read fault, little-endian
//   8-     in.txt, out.txt, ans.txt and a free argument text, split at "#|#"
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "checker/yes_no.h"
#include "checklib/checklib.h"
#include "fuzz/fuzz_platform.h"
#include "tests/support/fake_platform.h"

namespace {

using fuzz::violated;

constexpr std::array<int, 16> ArgumentCounts = {3, 3, 4, 4, 5, 5, 5, 4, 3, 4, 5, 0, 1, 2, 6, 7};
// "" stands for the free text of the input.
constexpr std::array<std::string_view, 4> InputNames = {"in.txt", "none.txt", "out.txt", ""};
constexpr std::array<std::string_view, 4> OutputNames = {"out.txt", "none.txt", "ans.txt", ""};
constexpr std::array<std::string_view, 4> AnswerNames = {"ans.txt", "none.txt", "in.txt", ""};
constexpr std::array<std::string_view, 4> ResultNames = {"res.txt", "", "out.txt", "-kvaro"};
constexpr std::array<std::string_view, 8> SwitchNames = {"-kvaro", "-KVARO", "-KvArO", "kvaro",
                                                         "-kvaroo", "", "-kvar", "-kvaro"};

enum class Fault {
  None, ReadInput, ReadOutput, ReadAnswer, CreateOnce, CreateAlways,
  WriteOnce, WriteAlways, CloseOnce, CloseAlways,
};

struct Scenario {
  std::vector<std::string> arguments;
  bool terminal = false;
  std::size_t chunkSize = 1;
  std::string files[3];  // in.txt, out.txt, ans.txt
  bool absent[3] = {};
  bool unopenable = false;
  int unopenableFile = 1;
  checklib::platform::OpenStatus openFailure = checklib::platform::OpenStatus::Unusable;
  Fault fault = Fault::None;
  std::size_t faultOffset = 0;
};

std::uint8_t byteAt(std::string_view data, std::size_t i) {
  return i < data.size() ? static_cast<std::uint8_t>(data[i]) : std::uint8_t{0};
}

std::string pick(std::string_view name, const std::string& freeText) {
  return name.empty() ? freeText : std::string(name);
}

Scenario decode(std::string_view data) {
  Scenario s;
  const std::uint8_t names = byteAt(data, 1);
  const std::uint8_t flags = byteAt(data, 2);
  const std::uint8_t more = byteAt(data, 5);
  s.terminal = (flags & 0x08) != 0;
  for (int i = 0; i < 3; ++i) s.absent[i] = (flags & (0x10 << i)) != 0;
  s.unopenable = (flags & 0x80) != 0;
  constexpr int UnopenableFiles[4] = {1, 2, 0, 1};
  s.unopenableFile = UnopenableFiles[(more >> 5) & 3];
  s.openFailure = (more & 0x80) != 0 ? checklib::platform::OpenStatus::SystemFault
                                     : checklib::platform::OpenStatus::Unusable;
  std::size_t chunk = byteAt(data, 3) | (std::size_t{byteAt(data, 4)} << 8) | (std::size_t{more & 1u} << 16);
  s.chunkSize = chunk % 70000 + 1;
  const unsigned fault = (more >> 1) & 0x0F;
  s.fault = fault <= static_cast<unsigned>(Fault::CloseAlways) ? static_cast<Fault>(fault) : Fault::None;
  s.faultOffset = byteAt(data, 6) | (std::size_t{byteAt(data, 7)} << 8);

  std::string sections[4];
  std::string_view rest = data.size() > 8 ? data.substr(8) : std::string_view{};
  for (int i = 0; i < 4; ++i) {
    const std::size_t cut = i < 3 ? rest.find("#|#") : std::string_view::npos;
    sections[i] = std::string(rest.substr(0, cut));
    rest = cut == std::string_view::npos ? std::string_view{} : rest.substr(cut + 3);
  }
  for (int i = 0; i < 3; ++i) s.files[i] = sections[i];
  const std::string& freeText = sections[3];

  const std::string all[5] = {
      pick(InputNames[names & 3], freeText), pick(OutputNames[(names >> 2) & 3], freeText),
      pick(AnswerNames[(names >> 4) & 3], freeText), pick(ResultNames[(names >> 6) & 3], freeText),
      pick(SwitchNames[flags & 7], freeText)};
  const int count = ArgumentCounts[byteAt(data, 0) & 15];
  for (int i = 0; i < count; ++i) s.arguments.push_back(i < 5 ? all[i] : "extra");
  return s;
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

ResultTarget resultTarget(const Scenario& s) {
  const std::size_t n = s.arguments.size();
  if (n == 4) return {true, s.arguments[3], false};
  if (n == 5 && isSwitch(s.arguments[4])) return {true, s.arguments[3], true};
  return {};
}

void setUp(fake::FakePlatform& files, const Scenario& s, std::size_t chunkSize) {
  const char* const names[3] = {"in.txt", "out.txt", "ans.txt"};
  for (int i = 0; i < 3; ++i) {
    if (!s.absent[i]) files.addFile(names[i], s.files[i]);
  }
  if (s.unopenable) files.failOpen(names[s.unopenableFile], s.openFailure);
  files.setChunkSize(chunkSize);
  files.setArguments(s.arguments);
  switch (s.fault) {
    case Fault::None: break;
    case Fault::ReadInput: files.failReadAt("in.txt", s.faultOffset); break;
    case Fault::ReadOutput: files.failReadAt("out.txt", s.faultOffset); break;
    case Fault::ReadAnswer: files.failReadAt("ans.txt", s.faultOffset); break;
    case Fault::CreateOnce: files.failCreate("res.txt", 1); break;
    case Fault::CreateAlways: files.failCreate("res.txt"); break;
    case Fault::WriteOnce: files.failWrite("res.txt", 1); break;
    case Fault::WriteAlways: files.failWrite("res.txt"); break;
    case Fault::CloseOnce: files.failClose("res.txt", 1); break;
    case Fault::CloseAlways: files.failClose("res.txt"); break;
  }
}

struct Trace {
  std::string state;  // the fake's serialised state: exit code, console, written files
  std::string rendered;
};

void checkUtf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto b = static_cast<unsigned char>(text[i]);
    std::size_t length = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || i + length > text.size()) violated("console is not UTF-8", text);
    std::uint32_t code = length == 1 ? b : b & (0x7Fu >> length);
    for (std::size_t k = 1; k < length; ++k) {
      const auto c = static_cast<unsigned char>(text[i + k]);
      if ((c & 0xC0) != 0x80) violated("console is not UTF-8", text);
      code = (code << 6) | (c & 0x3Fu);
    }
    // Code points 0x80-0x9F are C1 controls: a UTF-8 terminal obeys them.
    if (code >= 0x80 && code <= 0x9F) violated("console holds a C1 control", text);
    i += length;
  }
}

// What a judge's terminal receives: valid UTF-8, exactly one line end, at the
// end, and no control byte but the four colour sequences and the bell, those
// only on a terminal.
void checkConsole(const std::string& rendered, bool terminal, bool resultNamed) {
  checkUtf8(rendered);
  std::string shown;
  std::string_view rest = rendered;
  while (!rest.empty()) {
    bool known = false;
    if (terminal) {
      for (std::string_view control : {"\x1b[92m", "\x1b[96m", "\x1b[91m", "\x1b[39m", "\a"}) {
        if (rest.starts_with(control)) {
          rest.remove_prefix(control.size());
          known = true;
          break;
        }
      }
    }
    if (known) continue;
    shown += rest.front();
    rest.remove_prefix(1);
  }
  if (shown.empty() || shown.back() != '\n') violated("console does not end in a line end", rendered);
  for (std::size_t i = 0; i + 1 < shown.size(); ++i) {
    const auto b = static_cast<unsigned char>(shown[i]);
    if (b < 0x20 || b == 0x7F) violated("console holds a raw control byte", rendered);
  }
  if (resultNamed && shown != "\n") violated("console shows more than a line end with a result file", rendered);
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

constexpr std::string_view Missing = "<missing>";

// The bytes a file of the run held before it started.
std::string original(const Scenario& s, const std::string& name) {
  const char* const names[3] = {"in.txt", "out.txt", "ans.txt"};
  for (int i = 0; i < 3; ++i) {
    if (name == names[i]) return s.absent[i] ? std::string(Missing) : s.files[i];
  }
  return std::string(Missing);
}

Trace runOnce(const Scenario& s, std::size_t chunkSize) {
  // Owned here, outside the frame the exit jumps back to.
  auto files = std::make_unique<fake::FakePlatform>();
  setUp(*files, s, chunkSize);
  auto system = std::make_unique<fuzz::FuzzPlatform>(*files, s.terminal);
  const bool finished = fuzz::runToFinish(*system, [] {
    checklib::startUp();
    checker::checkYesNoAnswers();
  });
  if (!finished) violated("the run did not end through finish");
  const int code = system->exitCode();
  if (code < 0 || code > 3) violated("exit code outside 0 to 3", std::to_string(code));
  if (!files->protocolErrors().empty()) violated("the fake was misused", files->protocolErrors());
  if (!system->badColors().empty()) violated("console colour outside 7, 10, 11, 12", system->badColors());
  // Only a Fail leaves its files open, and only a Fail sounds the tone.
  if (code != 3 && !files->openForReading().empty()) violated("files left open", files->openForReading());
  if ((code == 3) != (system->tones() > 0) || system->tones() > 2) {
    violated("tones and exit code 3 disagree", files->console());
  }

  const ResultTarget target = resultTarget(s);
  checkConsole(system->rendered(), s.terminal, target.named);
  // The files the run reads keep every byte, whatever the result file's name.
  bool resultIsRead = false;
  for (std::size_t i = 0; i < 3 && i < s.arguments.size(); ++i) {
    const std::string& name = s.arguments[i];
    const std::string before = original(s, name);
    if (before == Missing) continue;
    if (files->contents(name) != before) violated("a file the run reads was changed", name);
    resultIsRead |= target.named && name == target.name;
  }
  if (resultIsRead && code != 3) violated("a result file that is read is not a Fail", target.name);
  if (target.named && target.name.empty() && (code != 3 || files->exists(""))) {
    violated("an empty result file name is not a Fail");
  }
  if (!target.named) {
    for (const std::string& a : s.arguments) {
      if (files->createCount(a) != 0) violated("result file without a name", a);
    }
  } else if (!resultIsRead && !target.name.empty()) {
    const bool faulted = target.name == "res.txt" && s.fault >= Fault::CreateOnce;
    if (code != 0 && code != 3) violated("exit code with a result file", std::to_string(code));
    if (files->createCount(target.name) > 2) violated("result file tried more than twice");
    if (!files->exists(target.name)) {
      if (!faulted) violated("no result file");
    } else {
      const std::string bytes = files->contents(target.name);
      const int number = checkResultFile(bytes, target.xml, faulted);
      if (number >= 0 && (number == 3) != (code == 3)) violated("result number and exit code disagree", bytes);
      if (faulted && number >= 0) {
        const std::string_view comment = "Can not write to Result file";
        if (number != 3 || bytes.find(comment) == std::string::npos) violated("fault not reported", bytes);
      }
    }
  }
  return {files->serialise(code), system->rendered()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const Scenario s = decode({reinterpret_cast<const char*>(data), size});
  const Trace byBytes = runOnce(s, 1);
  const Trace byChunks = runOnce(s, s.chunkSize);
  if (byBytes.state != byChunks.state) {
    violated("chunking changed the run", byBytes.state + "\n---- chunk " + std::to_string(s.chunkSize) +
                                              " ----\n" + byChunks.state);
  }
  if (byBytes.rendered != byChunks.rendered) violated("chunking changed the console");
  return 0;
}
