// A checker whose reads of the contestant's output are what the test input's
// first word names, for the messages of the reading layer in every
// protocol: the reason a word is no integer, the end of data, named values
// and elements, ensure() and quoted().
#include <cstdint>
#include <string_view>

#include "checklib/checklib.h"

using checklib::outputFile;
using checklib::text;

int main(int argc, char** argv) {
  checklib::startUp(argc, argv);
  const std::string_view how = checklib::inputFile.readWord();
  if (how == "int") {
    outputFile.readInt(1, 1000);
    outputFile.readInt(1, 1000);
  }
  if (how == "named") outputFile.readInt(1, 1000, "n");
  if (how == "ints") outputFile.readInts(3, 1, 1000, "a");
  if (how == "ensure") {
    const std::int64_t v = outputFile.readInt(1, 1000);
    checklib::ensure(v % 2 == 0, text("line ", outputFile.lastLine(), ": ", v, " is odd"));
  }
  if (how == "quoted") {
    const std::string_view colour = outputFile.readWord();
    if (colour != "red") checklib::finish(checklib::ResultCode::WrongAnswer, text("unknown colour ", checklib::quoted(colour)));
  }
  checklib::finish(checklib::ResultCode::Ok, "read");
}
