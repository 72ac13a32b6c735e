// A CharSet pattern that is empty or has a range backwards must not compile:
// the build compiles this file with each of them and expects the error that
// names the mistake, and with a good one, which compiles.
#include "checklib/checklib.h"

#if defined(EMPTY_PATTERN)
constexpr checklib::CharSet Set("");
#elif defined(BACKWARDS_PATTERN)
constexpr checklib::CharSet Set("a-z9-0");
#else
constexpr checklib::CharSet Set("a-z0-9");
#endif

int main() { return Set.contains('a') ? 0 : 1; }
