// For an archive whose protocol has no validator: there is no validator
// state, and referring to it would link the validator, which such an archive
// refuses.
#include "tests/support/library_globals.h"

namespace fake {

void resetValidatorGlobals() {}

}  // namespace fake
