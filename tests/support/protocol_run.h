// A whole checker run for the protocol tables (tests/<protocol>_test.cc):
// start-up from the fake's command line, then the verdict a checker ends
// with, so that each table row is one call of the checker's.
#ifndef TESTS_SUPPORT_PROTOCOL_RUN_H_
#define TESTS_SUPPORT_PROTOCOL_RUN_H_

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "checklib/checklib.h"

namespace fake {

// How the checker ends: finish(code, comment), or finishWithScore(score,
// comment) when a score is there; a team message first when one is given.
struct Ending {
  checklib::ResultCode code = checklib::ResultCode::Ok;
  std::optional<double> score;
  std::string teamMessage;
  std::string comment = "fine";
};

inline Ending endWith(checklib::ResultCode code, std::optional<double> score = std::nullopt,
                      std::string teamMessage = "") {
  return Ending{code, score, std::move(teamMessage), "fine"};
}

inline void runChecker(const Ending& ending) {
  checklib::startUp();
  const checklib::Text255 comment(std::string_view(ending.comment));
  if (!ending.teamMessage.empty()) checklib::teamMessage(std::string_view(ending.teamMessage));
  if (ending.score) checklib::finishWithScore(*ending.score, comment);
  checklib::finish(ending.code, comment);
}

}  // namespace fake

#endif  // TESTS_SUPPORT_PROTOCOL_RUN_H_
