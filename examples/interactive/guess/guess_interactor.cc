// Guess the number: the test input holds a secret number from 1 to 1000;
// the solution guesses, one number a line, and is told "lower", "higher" or
// "correct" after each guess. Ten guesses are allowed; binary search needs
// at most ten.
#include <cstdint>

#include "checklib/interactor.h"

int main(int argc, char** argv) {
  checklib::startInteractor(argc, argv);
  const std::int64_t secret = checklib::inputFile.readInt(1, 1000, "secret");
  checklib::QueryLimit guesses = checklib::queryLimit(10, "guesses");
  for (;;) {
    const std::int64_t guess = checklib::solution.readInt(1, 1000, "guess");
    guesses.take();
    if (guess == secret) {
      checklib::send("correct");
      checklib::finish(checklib::ResultCode::Ok, checklib::text("found in ", guesses.used(), " guesses"));
    }
    checklib::send(guess > secret ? "lower" : "higher");
  }
}
