#include "checklib/no_verdict_net.h"

#include <cstdlib>

#include "checklib/checklib.h"
#include "checklib/finish_internal.h"

namespace checklib {

namespace {

constinit bool armed = false;

// Runs in exit() (a return from main included) from the program's list of
// finalisers, which costs nothing at start-up, unlike an atexit entry.
// finish() ends the process with _exit, so it never returns.
__attribute__((destructor)) void endedWithoutVerdict() {
  if (armed) finish(ResultCode::Fail, NoVerdictComment);
}

}  // namespace

void armNoVerdictNet() { armed = true; }

void disarmNoVerdictNet() { armed = false; }

namespace detail {

void terminateWithoutVerdict(const Text255& comment) {
  if (armed) finish(ResultCode::Fail, comment);
  std::abort();
}

}  // namespace detail

}  // namespace checklib
