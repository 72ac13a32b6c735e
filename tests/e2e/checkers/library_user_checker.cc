// A checker built on the library the way a problem setter writes one, with
// exceptions and iostreams, that does what the test input's first line says:
// the ways a checker can end or lose output that the library must catch.
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <stdexcept>
#include <string>

#include "checklib/checklib.h"
#include "platform/platform.h"

namespace {

void leaveFromDeepInside() { std::exit(0); }

}  // namespace

// Letting exceptions escape is what this checker is for.
int main(int argc, char** argv) {  // NOLINT(bugprone-exception-escape)
  checklib::platform::startPlatform(argc, argv);
  checklib::startUp();
  const std::string mode(checklib::inputFile.readLine().view());
  if (mode == "return") return 0;
  if (mode == "exit") leaveFromDeepInside();
  if (mode == "throw") throw std::runtime_error("graph has no vertex 7");
  if (mode == "throw-int") throw 42;
  if (mode == "print") {
    std::printf("printf line\n");
    std::cout << "cout line\n";
    std::clog << "clog line\n";
    if (FILE* log = std::fopen("log.txt", "w")) std::fprintf(log, "log line\n");
    checklib::finish(checklib::ResultCode::Ok, "Ok");
  }
  if (mode == "print-unsynced") {
    std::ios::sync_with_stdio(false);
    std::cout << "unsynced cout line\n";
    checklib::finish(checklib::ResultCode::WrongAnswer, std::string("a std::string comment"));
  }
  if (mode == "quote") {
    // A token up to the first space, line ends and all.
    const checklib::Text255 token = checklib::outputFile.readUntil(checklib::CharSet{}, checklib::CharSet{' '});
    checklib::finish(checklib::ResultCode::WrongAnswer, "Wrong token " + token);
  }
  return 1;
}
