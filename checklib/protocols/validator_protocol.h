// How a validator's run meets the judge: one file per judge protocol defines
// these, and a validator is linked with the one it is built for. The reader
// never asks which.
#ifndef CHECKLIB_VALIDATOR_PROTOCOL_H_
#define CHECKLIB_VALIDATOR_PROTOCOL_H_

#include "checklib/checklib.h"

namespace checklib::validation {

// Before anything is read: sets the console's encoding to the judge's and
// hands the command line's flags to extraArguments(), where the protocol has
// either.
void setUpConsoleAndFlags();

// The data is valid; the run ends.
[[noreturn]] void reportValid(const Text255& comment);
// The data is not what the format asks: the test is wrong; the run ends.
[[noreturn]] void reportInvalid(const Text255& message);
// Neither: the validator or the system failed (a read error, an empty
// range, a run that ended without a verdict); the run ends, never as valid.
[[noreturn]] void reportFault(const Text255& message);

}  // namespace checklib::validation

#endif  // CHECKLIB_VALIDATOR_PROTOCOL_H_
