// Puts the verdict library's process-wide state (the three streams and the
// run settings) back as it is when a process starts, for code that runs
// several checker runs in one process.
#ifndef TESTS_SUPPORT_LIBRARY_GLOBALS_H_
#define TESTS_SUPPORT_LIBRARY_GLOBALS_H_

#include "checklib/checklib.h"
#include "checklib/finish_internal.h"

namespace fake {

// Open stream files are closed through the platform installed now: call it
// while the platform that opened them is still installed.
inline void resetLibraryGlobals() {
  checklib::disarmNoVerdictNet();
  checklib::runSettings = {};
  for (checklib::InputStream* stream : {&checklib::inputFile, &checklib::outputFile, &checklib::answerFile}) {
    stream->file.close();
    stream->current = checklib::EndMarker;
    stream->name = {};
    stream->role = checklib::StreamRole::Input;
  }
}

}  // namespace fake

#endif  // TESTS_SUPPORT_LIBRARY_GLOBALS_H_
