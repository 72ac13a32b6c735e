// Flushing what a checker printed before the process ends without running
// destructors. The C streams are one call. The C++ streams are flushed only
// where the program has them: a checker that never uses iostreams must not
// pay for their set-up at every start, so every piece of them is reached
// through a weak reference, which stays null unless the program links that
// piece itself.
#include <cstdio>

#include "platform/platform.h"

#if defined(__GLIBC__)
// glibc's list of every open stream, the standard ones included. A flush of
// all of them takes each one's lock; looking at each one's buffer first
// spares that on the common run that printed nothing.
extern "C" FILE* _IO_list_all;  // NOLINT(bugprone-reserved-identifier): glibc's own name

namespace {

bool cStreamsHoldOutput() {
  for (FILE* stream = _IO_list_all; stream != nullptr; stream = stream->_chain) {
    // A wide stream keeps its bytes elsewhere; it is simply flushed.
    if (stream->_IO_write_ptr != stream->_IO_write_base || stream->_mode > 0) return true;
  }
  return false;
}

}  // namespace
#else
namespace {
bool cStreamsHoldOutput() { return true; }
}  // namespace
#endif

#if defined(__GLIBCXX__) && defined(__ELF__)
// libstdc++'s standard stream objects, the count of their initialisers (the
// streams are live exactly while it is above zero) and the flush members,
// called as the functions of the object they are.
extern char weakCout __asm__("_ZSt4cout") __attribute__((weak));
extern char weakClog __asm__("_ZSt4clog") __attribute__((weak));
extern char weakWcout __asm__("_ZSt5wcout") __attribute__((weak));
extern char weakWclog __asm__("_ZSt5wclog") __attribute__((weak));
extern int weakStreamInitCount __asm__("_ZNSt8ios_base4Init11_S_refcountE") __attribute__((weak));
extern void* weakFlush(void* stream) __asm__("_ZNSo5flushEv") __attribute__((weak));
extern void* weakWideFlush(void* stream) __asm__("_ZNSt13basic_ostreamIwSt11char_traitsIwEE5flushEv")
    __attribute__((weak));
#define CHECKLIB_FLUSH_CXX_STREAMS 1
#endif

namespace checklib::platform {

void flushStandardStreams() {
#if defined(CHECKLIB_FLUSH_CXX_STREAMS)
  // Before the C streams: a C++ stream that is not synchronised with stdio
  // hands its bytes on to the system when flushed.
  if (&weakStreamInitCount != nullptr && weakStreamInitCount > 0) {
    if (weakFlush != nullptr) {
      if (&weakCout != nullptr) weakFlush(&weakCout);
      if (&weakClog != nullptr) weakFlush(&weakClog);
    }
    if (weakWideFlush != nullptr) {
      if (&weakWcout != nullptr) weakWideFlush(&weakWcout);
      if (&weakWclog != nullptr) weakWideFlush(&weakWclog);
    }
  }
#endif
  if (cStreamsHoldOutput()) std::fflush(nullptr);
}

}  // namespace checklib::platform
