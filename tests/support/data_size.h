// The size of this process's data segment, which tests cap with
// RLIMIT_DATA to take memory away from a run, and the guard that lifts the
// cap again. POSIX with /proc only.
#ifndef TESTS_SUPPORT_DATA_SIZE_H_
#define TESTS_SUPPORT_DATA_SIZE_H_

#include <sys/resource.h>

#include <cstddef>
#include <cstdio>

namespace fake {

// The data segment's size now, in bytes, or 0 if the system does not say.
inline std::size_t dataSize() {
  std::FILE* status = std::fopen("/proc/self/status", "r");
  if (status == nullptr) return 0;
  char line[256];
  std::size_t kib = 0;
  while (std::fgets(line, sizeof line, status) != nullptr) {
    if (std::sscanf(line, "VmData: %zu kB", &kib) == 1) break;
  }
  std::fclose(status);
  return kib * 1024;
}

// Caps the data segment at `bytes` by its soft limit, which an unprivileged
// process may raise again; false when the system refuses.
inline bool capDataSize(std::size_t bytes) {
  rlimit limit{};
  if (getrlimit(RLIMIT_DATA, &limit) != 0) return false;
  limit.rlim_cur = bytes;
  return setrlimit(RLIMIT_DATA, &limit) == 0;
}

// Puts the data segment's limit back as it was when made: a run on the
// fake platform ends by a jump, in this process, past the code that would.
class KeepDataLimit {
 public:
  KeepDataLimit() { getrlimit(RLIMIT_DATA, &saved_); }
  ~KeepDataLimit() { setrlimit(RLIMIT_DATA, &saved_); }
  KeepDataLimit(const KeepDataLimit&) = delete;
  KeepDataLimit& operator=(const KeepDataLimit&) = delete;

 private:
  rlimit saved_{};
};

}  // namespace fake

#endif  // TESTS_SUPPORT_DATA_SIZE_H_
