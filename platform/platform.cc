// The code of the platform that is the same on every system, beside the
// guarded file calls of system_platform.h: the installed platform, the start
// of the system's own, and the exit through the installed one.
#include <cstdlib>

#include "platform/platform_internal.h"
#include "platform/system_platform.h"

namespace checklib::platform {

void installPlatform(Platform& replacement) { detail::installedPlatform = &replacement; }

void startPlatform(int argc, char** argv) { detail::installedPlatform = &startSystemPlatform(argc, argv); }

void exitProcess(int code) {
  detail::installedPlatform->exitProcess(code);
  std::_Exit(code);  // only if a replacement broke its promise
}

}  // namespace checklib::platform
