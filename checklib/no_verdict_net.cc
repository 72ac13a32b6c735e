// Built with exceptions, unlike the rest of the library: the handler for an
// uncaught exception rethrows it to read its what().
#include "checklib/no_verdict_net.h"

#include <cstdlib>
#include <exception>
#include <string_view>

#include "checklib/checklib.h"
#include "checklib/finish_internal.h"

namespace checklib {

namespace {

constinit bool armed = false;
constinit bool registered = false;

// finish() ends the process with _exit, so neither handler ever returns.
void endedWithoutVerdict() {
  if (armed) finish(ResultCode::Fail, NoVerdictComment);
}

[[noreturn]] void terminatedWithoutVerdict() {
  Text255 comment(NoVerdictComment);
  if (const std::exception_ptr thrown = std::current_exception()) {
    try {
      std::rethrow_exception(thrown);
    } catch (const std::exception& error) {
      comment.append(std::string_view(": ")).append(std::string_view(error.what()));
    } catch (...) {  // NOLINT(bugprone-empty-catch): the comment stays as it is
    }
  }
  if (armed) finish(ResultCode::Fail, comment);
  std::abort();
}

}  // namespace

void armNoVerdictNet() {
  armed = true;
  if (registered) return;
  registered = true;
  std::atexit(endedWithoutVerdict);
  std::set_terminate(terminatedWithoutVerdict);
}

void disarmNoVerdictNet() { armed = false; }

}  // namespace checklib
