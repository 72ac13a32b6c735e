// A checker that writes to the standard output and the standard error itself,
// as a setter's debugging does, flushed and not, and then gives the verdict
// the test input's first word names.
#include <cstdio>
#include <iostream>
#include <string_view>

#include "checklib/checklib.h"

int main(int argc, char** argv) {
  checklib::startUp(argc, argv);
  std::printf("debug printf\n");
  std::fflush(stdout);
  std::cout << "debug cout" << std::endl;
  std::fprintf(stderr, "debug stderr\n");
  std::cerr << "debug cerr\n";
  std::printf("debug printf, never flushed\n");
  const std::string_view mode = checklib::inputFile.readWord();
  checklib::teamMessage("team");
  if (mode == "score") checklib::finishWithScore(0.5, "half");
  if (mode == "fail") checklib::finish(checklib::ResultCode::Fail, "jury");
  checklib::finish(checklib::ResultCode::Ok, "fine");
}
