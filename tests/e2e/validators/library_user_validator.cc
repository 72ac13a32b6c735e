// A validator that ends as its first argument says, to see what the library
// makes of each way out: valid, invalid, a return, exit(), quick_exit(),
// std::terminate(), an exception, the flags it was given; reads that ask
// more than the reader holds; named reads and a call that breaks its
// contract.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <stdexcept>
#include <string_view>
#if !defined(_WIN32)
#include <sys/resource.h>
#endif

#include "checklib/checklib.h"
#include "checklib/validator.h"

// Letting an exception escape is one of the ways out it tries.
int main(int argc, char** argv) {  // NOLINT(bugprone-exception-escape)
  checklib::Validator& in = checklib::startValidator(argc, argv);
  const std::string_view how = argc > 1 ? argv[1] : "";
  if (how == "return") return 0;
  if (how == "exit") std::exit(0);
#if !defined(_WIN32)  // msvcrt has no quick_exit
  if (how == "quick-exit") std::quick_exit(0);
#endif
  if (how == "terminate") std::terminate();
  if (how == "throw") throw std::runtime_error("out of cheese");
  if (how == "flags") {
    checklib::Text255 flags("flags:");
    for (const std::string_view flag : checklib::extraArguments()) flags.append(std::string_view(" ")).append(flag);
    in.fail(flags);
  }
  if (how == "long-word") {
    // A limit far above what the reader holds.
    const std::size_t length = in.readWord(std::size_t{1} << 30).size();
    in.readLineEnd();
    in.readEnd(checklib::text("a word of ", length, " bytes"));
  }
  if (how == "declared-count") {
    const std::int64_t count = in.readInt(1, 1000000000);
    in.readLineEnd();
#if !defined(_WIN32) && !defined(__SANITIZE_ADDRESS__)
    // Far less memory than the count would take at once; AddressSanitizer's
    // own mappings would not fit.
    rlimit limit{};
    getrlimit(RLIMIT_AS, &limit);
    limit.rlim_cur = rlim_t{1} << 30;
    setrlimit(RLIMIT_AS, &limit);
#endif
    in.readInts(count, -9, 9);
    in.readLineEnd();
    in.readEnd("counted");
  }
  if (how == "named") {
    // Every read named, as a setter names the statement's values.
    const std::int64_t n = in.readInt(1, 100, "n");
    in.readSpace();
    in.readInts(3, 1, 9, "a");
    in.readLineEnd();
    in.readWord(8, checklib::CharSet("a-z_"), "login");
    in.readSpace();
    in.readReal(0, 1, "p");
    in.readLineEnd();
    const std::string_view title = in.readLine(20, "title");
    in.ensure(n % 2 == 0, checklib::text("n = ", n, " is odd"));
    in.ensure(title != "none", checklib::text("title ", checklib::Validator::quoted(title), " is none"));
    in.readEnd("named");
  }
  if (how == "line") {
    in.readLine(10, checklib::CharSet("a-z "));
    in.readEnd("a line");
  }
  if (how == "empty-range") in.readInt(5, 1);
  if (how == "empty-range-named") in.readInts(2, 5, 1, "a");
  if (how == "fail") in.fail("\xD0\xBD\xD0\xB5\xD1\x82: not connected");  // UTF-8 text passes as it is
  in.readInt(1, 9);
  in.readLineEnd();
  in.readEnd("one digit");
}
