// CMS runs no validators of ours, so the cms archive has no validator
// protocol. A validator linked with it by hand must not become a program that
// fails every run: these stand-ins refer to a function that exists nowhere,
// and the linker's error names it. A checker never reaches them, since only
// the validator's own code calls them.
#include "checklib/checklib.h"
#include "checklib/protocols/validator_protocol.h"

namespace checklib::validation {

// Never defined: its name is the message.
[[noreturn]] void validatorsHaveNoCmsProtocol_linkTheValidatorWithChecklibOrChecklibKattis();

void startProtocol() { validatorsHaveNoCmsProtocol_linkTheValidatorWithChecklibOrChecklibKattis(); }

void reportValid(const Text255&) { validatorsHaveNoCmsProtocol_linkTheValidatorWithChecklibOrChecklibKattis(); }

void reportInvalid(const Text255&) { validatorsHaveNoCmsProtocol_linkTheValidatorWithChecklibOrChecklibKattis(); }

void reportFault(const Text255&) { validatorsHaveNoCmsProtocol_linkTheValidatorWithChecklibOrChecklibKattis(); }

}  // namespace checklib::validation
