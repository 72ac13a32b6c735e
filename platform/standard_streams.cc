// Flushing what a checker printed before the process ends without running
// destructors. The C streams are one call. The C++ streams are flushed only
// where the program has them: a checker that never uses iostreams must not
// pay for their set-up at every start, so every piece of them is reached
// through a weak reference, which stays null unless the program links that
// piece itself.
#include <cstdio>

#include "platform/platform.h"

#if defined(__GLIBC__) && defined(__ELF__)
// glibc's list of every open stream, the standard ones included. A flush of
// all of them takes each one's lock; looking at each one's buffer first
// spares that on the common run that printed nothing. Only a static program
// reads the list itself: a dynamic one holds a copy made at start.
extern "C" FILE* _IO_list_all;  // NOLINT(bugprone-reserved-identifier): glibc's own name
extern "C" char _DYNAMIC[] __attribute__((weak));  // NOLINT(bugprone-reserved-identifier): the linker's

namespace {

bool cStreamsHoldOutput() {
  if (_DYNAMIC != nullptr) return true;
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
// libstdc++'s standard stream objects and their flush members, called as
// the functions of the object they are. A stream object is zero until its
// initialiser has run (it is never destroyed), so its first word tells
// whether it is live.
extern void* weakCout __asm__("_ZSt4cout") __attribute__((weak));
extern void* weakClog __asm__("_ZSt4clog") __attribute__((weak));
extern void* weakWcout __asm__("_ZSt5wcout") __attribute__((weak));
extern void* weakWclog __asm__("_ZSt5wclog") __attribute__((weak));
extern void* weakFlush(void* stream) __asm__("_ZNSo5flushEv") __attribute__((weak));
extern void* weakWideFlush(void* stream) __asm__("_ZNSt13basic_ostreamIwSt11char_traitsIwEE5flushEv")
    __attribute__((weak));

namespace {

bool isLive(void* const* stream) { return stream != nullptr && *stream != nullptr; }

}  // namespace
#define CHECKLIB_FLUSH_CXX_STREAMS 1
#endif

namespace checklib::platform {

void flushStandardStreams() {
#if defined(CHECKLIB_FLUSH_CXX_STREAMS)
  // Before the C streams: a C++ stream that is not synchronised with stdio
  // hands its bytes on to the system when flushed.
  if (weakFlush != nullptr) {
    if (isLive(&weakCout)) weakFlush(&weakCout);
    if (isLive(&weakClog)) weakFlush(&weakClog);
  }
  if (weakWideFlush != nullptr) {
    if (isLive(&weakWcout)) weakWideFlush(&weakWcout);
    if (isLive(&weakWclog)) weakWideFlush(&weakWclog);
  }
#endif
  if (cStreamsHoldOutput()) std::fflush(nullptr);
}

}  // namespace checklib::platform
