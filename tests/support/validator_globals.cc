#include "checklib/validator/validator_internal.h"
#include "tests/support/library_globals.h"

namespace fake {

void resetValidatorGlobals() { checklib::ValidatorInternals::reset(checklib::validatorInput); }

}  // namespace fake
