// The net under a checker's body: once start-up is done, a process that ends
// any other way than through finish() ends as a Fail.
#ifndef CHECKLIB_NO_VERDICT_NET_H_
#define CHECKLIB_NO_VERDICT_NET_H_

namespace checklib {

// Catches exit() (a return from main included) and an uncaught exception.
// Idempotent.
void armNoVerdictNet();

}  // namespace checklib

#endif  // CHECKLIB_NO_VERDICT_NET_H_
