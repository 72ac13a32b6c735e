// The classic protocol of validators: `NAME < test`, arguments ignored.
// Valid is an accepted verdict ("ok <comment>", exit 0); invalid data is the
// jury's fault, a Fail ("FAIL <message>", exit 3), as is any fault.
#include "checklib/checklib.h"
#include "checklib/protocols/validator_protocol.h"

namespace checklib::validation {

void setUpConsoleAndFlags() {}

void reportValid(const Text255& comment) { finish(ResultCode::Ok, comment); }

void reportInvalid(const Text255& message) { finish(ResultCode::Fail, message); }

void reportFault(const Text255& message) { finish(ResultCode::Fail, message); }

}  // namespace checklib::validation
