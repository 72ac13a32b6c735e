// The net under a checker's or a validator's body: once start-up is done, a
// process that ends any other way than through its verdict ends as a
// failure.
#ifndef CHECKLIB_NO_VERDICT_NET_H_
#define CHECKLIB_NO_VERDICT_NET_H_

#include <string_view>

#include "textutil/textutil.h"

namespace checklib {

// How the net ends a run: `report` never returns, and is given `comment`,
// with ": " and an uncaught exception's what() added when there is one.
struct NoVerdictEnding {
  void (*report)(const Text255& comment);
  std::string_view comment;
};

// Catches exit() (a return from main included), quick_exit() and
// std::terminate (an uncaught exception included). Idempotent. Without an
// ending, a checker's: a Fail "Checker ended without a verdict".
void armNoVerdictNet();
void armNoVerdictNet(const NoVerdictEnding& ending);

}  // namespace checklib

#endif  // CHECKLIB_NO_VERDICT_NET_H_
