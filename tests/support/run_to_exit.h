// Runs code that ends the process (finish() never returns) over a fake
// platform in this process, and brings back what would have left it. The
// fake's exit jumps back instead of ending the process, so the library code
// run must hold only trivially destructible locals, as it does.
#ifndef TESTS_SUPPORT_RUN_TO_EXIT_H_
#define TESTS_SUPPORT_RUN_TO_EXIT_H_

#include <functional>
#include <map>
#include <string>

#include "tests/support/fake_platform.h"

namespace fake {

struct WrittenFile {
  int creates = 0;      // attempts to create it, failed ones included
  bool exists = false;  // whether a create ever opened it, even one then refused
  std::string bytes;
};

struct Outcome {
  // The code passed to exitProcess; -1 if the body returned, -2 if no
  // report of the run came back.
  int exitCode = -2;
  std::string console;
  std::string protocolErrors;
  std::string openForReading;  // files left open for reading, each followed by "\n"
  std::map<std::string, WrittenFile> written;  // files the run tried to create
  std::string standardOutput;
  std::string keptStandardStreams;  // as FakePlatform::keptStandardStreams()

  // The files the run created, by name, with their bytes.
  std::map<std::string, std::string> files() const;

  // The bytes of a created file, or "<none>" if it was never created.
  std::string file(const std::string& name) const;
};

// Installs `fake`, runs `body` and returns what the fake saw when the run
// ended; then puts back the fake as it was and the platform that was
// installed. The library's
// globals (streams, run settings, the armed exit net) start fresh and are
// reset again afterwards, so no run leaves state behind.
Outcome runToExit(FakePlatform& fake, const std::function<void()>& body);

}  // namespace fake

#endif  // TESTS_SUPPORT_RUN_TO_EXIT_H_
