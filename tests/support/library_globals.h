// Puts the verdict library's process-wide state (the three streams, the
// validator and the run settings) back as it is when a process starts, for
// code that runs several checker runs in one process.
#ifndef TESTS_SUPPORT_LIBRARY_GLOBALS_H_
#define TESTS_SUPPORT_LIBRARY_GLOBALS_H_

#include "checklib/checklib.h"
#include "checklib/verdict/extra_arguments_internal.h"
#include "checklib/verdict/finish_internal.h"
#include "checklib/verdict/run_settings_internal.h"
#include "checklib/reading/input_stream_internal.h"

namespace fake {

// Puts the validator back as it is when a process starts; nothing for an
// archive that has no validator (tests/support/validator_globals.cc and
// no_validator_globals.cc, picked by the build).
void resetValidatorGlobals();

// Open stream files are closed through the platform installed now: call it
// while the platform that opened them is still installed.
inline void resetLibraryGlobals() {
  checklib::disarmNoVerdictNet();
  checklib::runSettings = {};
  checklib::forgetTeamMessage();
  checklib::detail::forgetExtraArguments();
  checklib::startUpBegun = false;
  for (checklib::InputStream* stream : {&checklib::inputFile, &checklib::outputFile, &checklib::answerFile}) {
    checklib::StreamInternals::reset(*stream);
  }
  resetValidatorGlobals();
}

}  // namespace fake

#endif  // TESTS_SUPPORT_LIBRARY_GLOBALS_H_
