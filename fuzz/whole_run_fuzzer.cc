// A whole checker run over in-memory files: start-up, the YES/NO rule and
// finish, with arbitrary file bytes, argument shapes and one optional fault,
// in the judge protocol of the library the program is linked with
// (whole_run_<protocol>.cc gives its command line and checks its output).
//
// Each input runs twice, once with the files handed out a byte at a time and
// once in chunks of a size taken from the input, and both runs must leave
// the same traces: exit code, console, files written, standard output. On
// top of that every run must end through finish, never misuse the platform,
// and pass the protocol's checks (the files it reads kept as they were among
// them). Where a 0x1A ends the data, a third run on the files cut at their
// first 0x1A must show the same console.
//
// Input layout (missing bytes read as zero):
//   0      bits 0-3 the argument count, by the protocol's table; bit 4 the
//          checker gives the free text as a team message
//   1      names of arguments 1 to 4: two bits each, by the protocol's tables
//   2      bits 0-2 argument 5, by the protocol's table; bit 3 console is a
//          terminal; bits 4-6 in.txt, out.txt, ans.txt absent, bit 7 one file
//          unopenable
//   3-4    chunk size, little-endian; with bit 0 of byte 5 adds 65536;
//          taken modulo 70000, plus one
//   5      bits 1-4 the fault, by Fault; bits 5-6 which file is unopenable
//          (out.txt, ans.txt, in.txt, out.txt), bit 7 why (Unusable or
//          SystemFault)
//   6-7    offset of a read fault, little-endian
//   8-     in.txt, out.txt, ans.txt and a free argument text, split at "#|#"
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "checker/yes_no.h"
#include "checklib/checklib.h"
#include "fuzz/fuzz_platform.h"
#include "fuzz/whole_run.h"
#include "tests/support/fake_platform.h"

namespace whole_run {

using fuzz::violated;

namespace {

std::uint8_t byteAt(std::string_view data, std::size_t i) {
  return i < data.size() ? static_cast<std::uint8_t>(data[i]) : std::uint8_t{0};
}

Scenario decode(std::string_view data) {
  Scenario s;
  s.argumentCount = byteAt(data, 0) & 15;
  s.teamMessage = (byteAt(data, 0) & 0x10) != 0;
  s.names = byteAt(data, 1);
  const std::uint8_t flags = byteAt(data, 2);
  const std::uint8_t more = byteAt(data, 5);
  s.lastName = flags & 7;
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

  std::string_view rest = data.size() > 8 ? data.substr(8) : std::string_view{};
  for (int i = 0; i < 3; ++i) {
    const std::size_t cut = rest.find("#|#");
    s.files[i] = std::string(rest.substr(0, cut));
    rest = cut == std::string_view::npos ? std::string_view{} : rest.substr(cut + 3);
  }
  s.freeText = std::string(rest);
  return s;
}

void setUp(fake::FakePlatform& files, const Scenario& s, std::size_t chunkSize) {
  for (int i = 0; i < 3; ++i) {
    if (!s.absent[i]) files.addFile(FileNames[i], s.files[i]);
  }
  if (s.unopenable) files.failOpen(FileNames[s.unopenableFile], s.openFailure);
  files.setChunkSize(chunkSize);
  setCommandLine(files, s);
  switch (s.fault) {
    case Fault::None: break;
    case Fault::ReadInput: files.failReadAt("in.txt", s.faultOffset); break;
    case Fault::ReadOutput: files.failReadAt("out.txt", s.faultOffset); break;
    case Fault::ReadAnswer: files.failReadAt("ans.txt", s.faultOffset); break;
    default: injectWriteFault(files, s); break;
  }
}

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

struct Trace {
  std::string state;  // the fake's serialised state: exit code, console, written files
  std::string rendered;
  std::string standardOutput;
};

// The current one, for the body, which takes no arguments.
const Scenario* running = nullptr;
bool teamMessageGiven = false;

void runChecker() {
  checklib::startUp();
  if (running->teamMessage && !running->freeText.empty()) {
    checklib::teamMessage(running->freeText);
    teamMessageGiven = true;
  }
  checker::checkYesNoAnswers();
}

Trace runOnce(const Scenario& s, std::size_t chunkSize) {
  // Owned here, outside the frame the exit jumps back to.
  auto files = std::make_unique<fake::FakePlatform>();
  setUp(*files, s, chunkSize);
  auto system = std::make_unique<fuzz::FuzzPlatform>(*files, s.terminal);
  running = &s;
  teamMessageGiven = false;
  const bool finished = fuzz::runToFinish(*system, runChecker);
  if (!finished) violated("the run did not end through finish");
  if (!files->protocolErrors().empty()) violated("the fake was misused", files->protocolErrors());
  if (!system->badColors().empty()) violated("console colour outside 7, 10, 11, 12", system->badColors());
  checkRun(Run{s, *files, *system, system->exitCode(), teamMessageGiven});
  return {files->serialise(system->exitCode()), system->rendered(), files->standardOutput()};
}

}  // namespace

bool decidedByTheLibrary(std::string_view shown) {
  for (const std::string_view title : {"wrong answer ", "wrong output format ", "FAIL "}) {
    if (shown.starts_with(title)) {
      shown.remove_prefix(title.size());
      break;
    }
  }
  for (const std::string_view streams : {"Line too long", "Unexpected end-of-file", "File not found "}) {
    if (shown.starts_with(streams)) return true;
  }
  return false;
}

std::string checkConsole(const std::string& rendered, bool terminal, int lines) {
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
  int ends = 0;
  for (char c : shown) ends += c == '\n' ? 1 : 0;
  if (ends != lines) violated("console has another number of lines", rendered);
  for (char c : shown) {
    const auto b = static_cast<unsigned char>(c);
    if ((b < 0x20 && b != '\n') || b == 0x7F) violated("console holds a raw control byte", rendered);
  }
  return shown;
}

void checkUnchanged(const Run& run, const std::vector<std::string>& names) {
  for (const std::string& name : names) {
    for (int i = 0; i < 3; ++i) {
      if (name != FileNames[i] || run.scenario.absent[i]) continue;
      if (run.files.contents(name) != run.scenario.files[i]) violated("a file the run reads was changed", name);
    }
  }
}

std::vector<std::string> writtenFiles(const fake::FakePlatform& files) {
  // The fake's state is "<length>:<bytes>" fields: four of the run, then four
  // for each file created (name, attempts, whether it exists, bytes).
  const std::string state = files.serialise(0);
  std::string_view rest = state;
  std::vector<std::string> fields;
  while (!rest.empty()) {
    const std::size_t colon = rest.find(':');
    if (colon == std::string_view::npos) violated("the fake's state is malformed", state);
    const std::size_t length = std::stoul(std::string(rest.substr(0, colon)));
    fields.emplace_back(rest.substr(colon + 1, length));
    rest.remove_prefix(colon + 1 + length);
  }
  std::vector<std::string> names;
  for (std::size_t i = 4; i + 3 < fields.size(); i += 4) names.push_back(fields[i]);
  return names;
}

}  // namespace whole_run

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using whole_run::violated;
  const whole_run::Scenario s = whole_run::decode({reinterpret_cast<const char*>(data), size});
  const whole_run::Trace byBytes = whole_run::runOnce(s, 1);
  const whole_run::Trace byChunks = whole_run::runOnce(s, s.chunkSize);
  if (byBytes.state != byChunks.state) {
    violated("chunking changed the run", byBytes.state + "\n---- chunk " + std::to_string(s.chunkSize) +
                                              " ----\n" + byChunks.state);
  }
  if (byBytes.rendered != byChunks.rendered) violated("chunking changed the console");
  if (byBytes.standardOutput != byChunks.standardOutput) violated("chunking changed the standard output");
  // A read fault's offset may lie beyond the cut, where the cut files have
  // no bytes to fail on.
  const bool readFault = s.fault == whole_run::Fault::ReadInput || s.fault == whole_run::Fault::ReadOutput ||
                         s.fault == whole_run::Fault::ReadAnswer;
  if (whole_run::markerEndsData() && !readFault) {
    whole_run::Scenario cut = s;
    for (std::string& file : cut.files) {
      if (const std::size_t marker = file.find('\x1A'); marker != std::string::npos) file.resize(marker);
    }
    const whole_run::Trace byCut = whole_run::runOnce(cut, s.chunkSize);
    // The console only: the command line may name a file the run reads as
    // one it writes.
    if (byCut.rendered != byChunks.rendered) {
      violated("the data went on past a 0x1A", byCut.rendered + "\n----\n" + byChunks.rendered);
    }
  }
  return 0;
}
