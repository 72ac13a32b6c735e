// An interactor that does what the test input's first word asks, to see
// what the library makes of each trap of talking through pipes.
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>

#include "checklib/interactor.h"

namespace {

using checklib::ResultCode;

}  // namespace

int main(int argc, char** argv) {  // NOLINT(bugprone-exception-escape): it throws on purpose, for the net
  checklib::startInteractor(argc, argv);
  const std::string mode(checklib::inputFile.readWord());
  if (mode == "flood") {
    // Ten megabytes that a solution which never reads cannot take.
    const std::string line(999, 'x');
    for (int i = 0; i < 10000; ++i) checklib::send(line);
    checklib::solution.readInt(0, 1);
    checklib::finish(ResultCode::Fail, "the flood was taken");
  }
  if (mode == "reply") {
    const std::int64_t asked = checklib::solution.readInt(0, 1000, "question");
    checklib::send(asked + 1);
    checklib::solution.expectWord("thanks");
    checklib::finish(ResultCode::Ok, "replied");
  }
  if (mode == "noisy") {
    // Writes of its own on both standard streams, which are the protocol's:
    // none may reach the solution, the outcome or the message.
    std::printf("debug printf\n");
    std::fflush(stdout);
    std::fprintf(stderr, "debug stderr\n");
    const std::int64_t asked = checklib::solution.readInt(0, 1000, "question");
    checklib::send(asked + 1);
    checklib::solution.expectWord("thanks");
    checklib::finish(ResultCode::Ok, "replied");
  }
  if (mode == "bulk") {
    // More than a pipe holds, and then a read, which must get the rest out
    // while it waits.
    const std::string line(999, 'x');
    for (int i = 0; i < 300; ++i) checklib::send(line);
    checklib::send("end");
    checklib::solution.readInt(300, 300, "lines");
    checklib::finish(ResultCode::Ok, "counted");
  }
  if (mode == "hello") {
    // Only once the solution has gone: every greeting meets a closed pipe.
    // More of them than the bound on what waits to be read, so that they
    // must be dropped, not kept, even where the close is learnt late (on
    // Windows, by the thread that writes).
    if (!checklib::solution.seekEnd()) checklib::finish(ResultCode::Fail, "the solution wrote");
    const std::string greeting(999, 'h');
    for (int i = 0; i < 10000; ++i) checklib::send(greeting);
    checklib::solution.readInt(0, 1, "answer");
  }
  if (mode == "reject") {
    checklib::solution.readInt(0, 1000);
    checklib::finish(ResultCode::WrongAnswer, "rejected");
  }
  if (mode == "send-then-reject") {
    // The last words before a reject reach the solution all the same, as
    // much as the pipe holds; so many that a writer of its own needs a
    // moment for them (on Windows).
    checklib::solution.readInt(0, 1000);
    const std::string words(500, 'w');
    for (int i = 0; i < 100; ++i) checklib::send(words);
    checklib::send("bye");
    checklib::finish(ResultCode::WrongAnswer, "rejected");
  }
  if (mode == "accept") {
    checklib::solution.readInt(0, 1000);
    checklib::finish(ResultCode::Ok, "accepted");
  }
  if (mode == "score") {
    checklib::solution.readInt(0, 1000);
    checklib::teamMessage("half of it");
    checklib::finishWithScore(0.5, "half");
  }
  if (mode == "record") {
    const std::int64_t said = checklib::solution.readInt(0, 1000);
    checklib::recordForChecker("said ", said);
    if (!checklib::answerFile.seekEnd()) checklib::recordForChecker("answer ", checklib::answerFile.readWord());
    checklib::finish(ResultCode::Ok, "recorded");
  }
  if (mode == "passes") {
    // As many passes as the input asks for, each of them one exchange.
    const std::int64_t wanted = checklib::inputFile.readInt(1, 10, "passes");
    const std::int64_t said = checklib::solution.readInt(0, 1000);
    const std::int64_t pass = checklib::passNumber();
    if (pass < wanted) checklib::nextPass(checklib::text("passes ", wanted, "\n").view(), checklib::text("pass ", pass, " heard ", said));
    checklib::finish(ResultCode::Ok, checklib::text("pass ", pass, " of ", wanted));
  }
  if (mode == "return") return 0;
  if (mode == "exit") std::exit(0);
  if (mode == "throw") throw std::runtime_error("lost its way");
  checklib::finish(ResultCode::Fail, "unknown mode");
}
