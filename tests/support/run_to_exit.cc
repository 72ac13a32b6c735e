#include "tests/support/run_to_exit.h"

#include <csetjmp>
#include <cstdlib>
#include <string_view>

#include "checklib/checklib.h"
#include "tests/support/library_globals.h"

namespace fake {

namespace {

// Where the fake's exitProcess resumes; set by runBody().
std::jmp_buf exitJump;
int exitCode = -1;

[[noreturn]] void jumpBack(int code) {
  exitCode = code;
  std::longjmp(exitJump, 1);
}

// The jump skips the frames of the library and of the body, which hold only
// trivially destructible locals; this frame holds nothing that needs a
// destructor either. Not inlined, so that no caller's locals share it.
[[gnu::noinline]] int runBody(const std::function<void()>& body) {
  exitCode = -1;
  if (setjmp(exitJump) == 0) body();  // a body that returns is reported as -1
  return exitCode;
}

// Reads one "<length>:<bytes>" field; false at the end or on a bad record.
bool takeField(std::string_view& in, std::string& field) {
  const std::size_t colon = in.find(':');
  if (colon == std::string_view::npos) return false;
  const std::size_t length = std::stoul(std::string(in.substr(0, colon)));
  if (in.size() - colon - 1 < length) return false;
  field = std::string(in.substr(colon + 1, length));
  in.remove_prefix(colon + 1 + length);
  return true;
}

Outcome parse(std::string_view in) {
  Outcome outcome;
  std::string code;
  if (!takeField(in, code) || !takeField(in, outcome.console) || !takeField(in, outcome.protocolErrors) ||
      !takeField(in, outcome.openForReading)) {
    return outcome;
  }
  outcome.exitCode = std::stoi(code);
  std::string name, creates, exists, bytes;
  while (takeField(in, name) && takeField(in, creates) && takeField(in, exists) && takeField(in, bytes)) {
    outcome.written[name] = WrittenFile{std::stoi(creates), exists == "1", bytes};
  }
  return outcome;
}

}  // namespace

std::string Outcome::file(const std::string& name) const {
  auto it = written.find(name);
  if (it == written.end() || !it->second.exists) return "<none>";
  return it->second.bytes;
}

std::map<std::string, std::string> Outcome::files() const {
  std::map<std::string, std::string> created;
  for (const auto& [name, file] : written) {
    if (file.exists) created[name] = file.bytes;
  }
  return created;
}

Outcome runToExit(FakePlatform& fake, const std::function<void()>& body) {
  checklib::platform::Platform& previous = checklib::platform::platform();
  // A run changes the fake (files written, the console); the caller's fake is
  // left as it was before, so that one fake can set up several runs.
  const FakePlatform before = fake;
  checklib::platform::installPlatform(fake);
  fake.onExit(jumpBack);
  resetLibraryGlobals();
  const int code = runBody(body);
  // Taken before the reset, which closes the streams' files: the outcome
  // lists the files the run left open.
  Outcome outcome = parse(fake.serialise(code));
  outcome.standardOutput = fake.standardOutput();
  outcome.keptStandardStreams = fake.keptStandardStreams();
  resetLibraryGlobals();
  fake = before;
  checklib::platform::installPlatform(previous);
  return outcome;
}

}  // namespace fake
