#include "tests/support/run_to_exit.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string_view>

#include "checklib/checklib.h"
#include "tests/support/library_globals.h"

namespace fake {

namespace {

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

Outcome runToExit(FakePlatform& fake, const std::function<void()>& body) {
  int fds[2];
  if (pipe(fds) != 0) std::abort();
  const pid_t child = fork();
  if (child < 0) std::abort();
  if (child == 0) {
    close(fds[0]);
    fake.reportTo(fds[1]);
    checklib::platform::installPlatform(fake);
    resetLibraryGlobals();
    body();
    fake.exitProcess(-1);  // the body returned: reported as -1 below
  }
  close(fds[1]);
  std::string report;
  char buffer[4096];
  ssize_t n;
  while ((n = read(fds[0], buffer, sizeof buffer)) > 0) report.append(buffer, static_cast<std::size_t>(n));
  close(fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  Outcome outcome = parse(report);
  if (!WIFEXITED(status)) outcome.exitCode = -2;
  return outcome;
}

}  // namespace fake
