#include "checklib/verdict/no_verdict_net.h"

#include <cstdlib>

#include "checklib/checklib.h"
#include "checklib/verdict/finish_internal.h"
#include "platform/platform.h"

namespace checklib {

namespace {

[[noreturn]] void failChecker(const Text255& comment) { finish(ResultCode::Fail, comment); }

constinit bool armed = false;
constinit NoVerdictEnding ending{&failChecker, NoVerdictComment};
// The handlers below are installed once, by the first arming.
constinit bool installed = false;
// The checker installed a terminate handler of its own (one that reads the
// exception's what()), which the net keeps.
constinit bool checkerHandlesTerminate = false;

// The ending leaves with _exit, so it never returns.
void endedWithoutVerdict() {
  if (armed) ending.report(Text255(ending.comment));
}

// Runs in exit() (a return from main included) from the program's list of
// finalisers, which costs nothing at start-up, unlike an atexit entry.
__attribute__((destructor)) void exitedWithoutVerdict() { endedWithoutVerdict(); }

// For a checker built without exceptions: std::terminate, and whatever the
// standard library throws in it, which nothing can catch there.
[[noreturn]] void terminatedWithoutVerdict() { detail::terminateWithoutVerdict(Text255()); }

}  // namespace

void armNoVerdictNet() { armNoVerdictNet(NoVerdictEnding{&failChecker, NoVerdictComment}); }

void armNoVerdictNet(const NoVerdictEnding& armedEnding) {
  ending = armedEnding;
  armed = true;
  if (installed) return;
  installed = true;
  platform::callAtQuickExit(&endedWithoutVerdict);
  if (!checkerHandlesTerminate) platform::callOnTerminate(&terminatedWithoutVerdict);
}

void disarmNoVerdictNet() { armed = false; }

namespace detail {

void terminateWithoutVerdict(const Text255& detail) {
  if (armed) ending.report(Text255(ending.comment).append(detail));
  std::abort();
}

void keepCheckerTerminateHandler() noexcept { checkerHandlesTerminate = true; }

}  // namespace detail

}  // namespace checklib
