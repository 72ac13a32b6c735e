// Runs code that ends the process (finish() never returns) in a child
// process over a fake platform, and brings back what left it.
#ifndef TESTS_SUPPORT_RUN_TO_EXIT_H_
#define TESTS_SUPPORT_RUN_TO_EXIT_H_

#include <functional>
#include <map>
#include <string>

#include "tests/support/fake_platform.h"

namespace fake {

struct WrittenFile {
  int creates = 0;      // attempts to create it, failed ones included
  bool exists = false;  // whether a create ever succeeded
  std::string bytes;
};

struct Outcome {
  // The code passed to exitProcess; -1 if the body returned, -2 if the child
  // died some other way (a signal, a crash).
  int exitCode = -2;
  std::string console;
  std::string protocolErrors;
  std::string openForReading;  // files left open for reading, each followed by "\n"
  std::map<std::string, WrittenFile> written;  // files the run tried to create

  // The bytes of a created file, or "<none>" if it was never created.
  std::string file(const std::string& name) const;
};

// Installs `fake` in a child process, runs `body` there and returns what the
// fake saw when the process ended. The library's globals (streams and run
// settings) start fresh in the child.
Outcome runToExit(FakePlatform& fake, const std::function<void()>& body);

}  // namespace fake

#endif  // TESTS_SUPPORT_RUN_TO_EXIT_H_
