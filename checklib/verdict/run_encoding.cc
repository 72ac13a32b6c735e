// The text calls that follow the run's text encoding, as start-up set it:
// upperCase and sameWord fold letters as textutil does for that encoding.
#include "checklib/checklib.h"
#include "checklib/verdict/run_settings_internal.h"

namespace checklib {

Text255 upperCase(const Text255& text) { return upperCase(text, runSettings.textEncoding); }

bool sameWord(std::string_view a, std::string_view b, Letters letters) {
  if (letters == Letters::Exact) return a == b;
  return sameLetters(a, b, runSettings.textEncoding);
}

}  // namespace checklib
