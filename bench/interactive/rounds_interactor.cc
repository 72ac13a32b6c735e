// The guess game played many times in one run, for the bench: the test
// input holds the number of games G; the solution is told G, then guesses
// each game's secret (from 1 to 2^20) by binary search, about twenty
// queries and answers a game.
#include <cstdint>

#include "checklib/interactor.h"

namespace {

constexpr std::int64_t Range = std::int64_t{1} << 20;

// The same secrets as rounds_interactor_stdio.c picks.
std::int64_t secretOf(std::int64_t game) { return static_cast<std::int64_t>((static_cast<std::uint64_t>(game) * 2654435761u) % Range) + 1; }

}  // namespace

int main(int argc, char** argv) {
  checklib::startInteractor(argc, argv);
  const std::int64_t games = checklib::inputFile.readInt(1, 100000000, "games");
  checklib::send(games);
  std::int64_t queries = 0;
  for (std::int64_t game = 0; game < games; ++game) {
    const std::int64_t secret = secretOf(game);
    for (;;) {
      const std::int64_t guess = checklib::solution.readInt(1, Range, "guess");
      ++queries;
      if (guess == secret) break;
      checklib::send(guess > secret ? "lower" : "higher");
    }
    checklib::send("correct");
  }
  checklib::finish(checklib::ResultCode::Ok, checklib::text(queries, " queries"));
}
