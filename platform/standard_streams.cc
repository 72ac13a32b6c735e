// Flushing what a checker printed before the process ends without running
// destructors. The C streams are one call. The C++ streams are flushed only
// where the program has them: a checker that never uses iostreams must not
// pay for their set-up at every start, so they are reached through weak
// references that stay null unless the program links them itself.
#include <cstdio>
#include <ostream>

#include "platform/platform.h"

#if defined(__GLIBCXX__) && defined(__ELF__)
// libstdc++'s standard stream objects and the count of their initialisers;
// the streams are live exactly while the count is above zero.
extern std::ostream weakCout __asm__("_ZSt4cout") __attribute__((weak));
extern std::ostream weakClog __asm__("_ZSt4clog") __attribute__((weak));
extern std::wostream weakWcout __asm__("_ZSt5wcout") __attribute__((weak));
extern std::wostream weakWclog __asm__("_ZSt5wclog") __attribute__((weak));
extern int weakStreamInitCount __asm__("_ZNSt8ios_base4Init11_S_refcountE") __attribute__((weak));
#define CHECKLIB_FLUSH_CXX_STREAMS 1
#endif

namespace checklib::platform {

void flushStandardStreams() {
#if defined(CHECKLIB_FLUSH_CXX_STREAMS)
  // Before the C streams: a C++ stream that is not synchronised with stdio
  // hands its bytes to them when flushed.
  if (&weakStreamInitCount != nullptr && weakStreamInitCount > 0) {
    if (&weakCout != nullptr) weakCout.flush();
    if (&weakClog != nullptr) weakClog.flush();
    if (&weakWcout != nullptr) weakWcout.flush();
    if (&weakWclog != nullptr) weakWclog.flush();
  }
#endif
  std::fflush(nullptr);
}

}  // namespace checklib::platform
