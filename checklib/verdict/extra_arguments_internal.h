// Filling extraArguments(): the protocols that pass a checker flags of its
// own call this at start-up.
#ifndef CHECKLIB_EXTRA_ARGUMENTS_INTERNAL_H_
#define CHECKLIB_EXTRA_ARGUMENTS_INTERNAL_H_

namespace checklib::detail {

// Makes extraArguments() the command-line arguments from `first` (1-based)
// to the last; none if `first` is past the last. Running out of memory for
// the list is a Fail.
void keepExtraArguments(int first);

// Where the checker takes options (acceptOptions()): makes extraArguments()
// the arguments from the first one at or after `first` that begins with
// "--", and returns how many come before it, the judge's fixed ones. Else
// keeps nothing and returns the argument count.
int keepOptions(int first);

// Empties the list again, for tests that run several checker runs in one
// process.
void forgetExtraArguments();

}  // namespace checklib::detail

#endif  // CHECKLIB_EXTRA_ARGUMENTS_INTERNAL_H_
