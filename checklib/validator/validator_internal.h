// What the library's start-up and its tests may do to a validator beyond the
// public calls: bind it to a file, and put it back as it was before.
#ifndef CHECKLIB_VALIDATOR_INTERNAL_H_
#define CHECKLIB_VALIDATOR_INTERNAL_H_

#include <cstdint>
#include <cstdlib>

#include "checklib/validator.h"

namespace checklib {

// The validator that startValidator() returns.
extern Validator validatorInput;

// startValidator() over the platform installed now.
Validator& startValidatorOnPlatform();

class ValidatorInternals {
 public:
  static void attach(Validator& validator, std::intptr_t file) { validator.attach(file); }

  // As the validator is when the process starts; an attached file is closed
  // through the platform installed now.
  static void reset(Validator& validator) {
    validator.source_.close();
    std::free(validator.word_);
    validator.word_ = nullptr;
    validator.wordCapacity_ = 0;
    std::free(validator.ints_);
    validator.ints_ = nullptr;
    validator.intsCapacity_ = 0;
    validator.line_ = 1;
    validator.lineStart_ = 0;
    validator.reading_ = {};
  }
};

}  // namespace checklib

#endif  // CHECKLIB_VALIDATOR_INTERNAL_H_
