// Which path the bulk scans take on x86-64: AVX2 (with POPCNT) where the
// processor and the system have it, asked once; the portable one otherwise,
// or when a test says so.
#include <cpuid.h>

#include <cstddef>

#include "checker/answer_scan_internal.h"
#include "checker/answer_scan_paths.h"

namespace checker {

namespace {

bool vectorsAllowed = true;

// Asked of the processor on first use rather than through the compiler's
// feature check, whose set-up runs in every process at start-up.
bool detectAvx2() {
  unsigned eax, ebx, ecx, edx;
  if (__get_cpuid(1, &eax, &ebx, &ecx, &edx) == 0) return false;
  if ((ecx & bit_OSXSAVE) == 0 || (ecx & bit_AVX) == 0 || (ecx & bit_POPCNT) == 0) return false;
  unsigned xcrLow, xcrHigh;
  __asm__("xgetbv" : "=a"(xcrLow), "=d"(xcrHigh) : "c"(0));
  if ((xcrLow & 6) != 6) return false;  // the system saves the vector registers
  if (__get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx) == 0) return false;
  return (ebx & bit_AVX2) != 0;
}

// Asked once; a plain variable rather than a function-local static, whose
// thread-safe guard would bring the C++ runtime's exception set-up into
// every start of the program.
int avx2Known = -1;

bool processorHasAvx2() {
  if (avx2Known < 0) avx2Known = detectAvx2() ? 1 : 0;
  return avx2Known == 1;
}

bool useAvx2() { return vectorsAllowed && processorHasAvx2(); }

}  // namespace

void useVectorInstructions(bool allowed) { vectorsAllowed = allowed; }

namespace runs {

bool takeRuns(Bytes jury, Bytes contestant, bool wrongFound, Position& at) {
  return useAvx2() ? takeRunsAvx2(jury, contestant, wrongFound, at)
                   : takeRunsPortable(jury, contestant, wrongFound, at);
}

std::size_t cleanPrefix(Bytes jury, Bytes contestant) {
  return useAvx2() ? cleanPrefixAvx2(jury, contestant) : cleanPrefixPortable(jury, contestant);
}

}  // namespace runs

}  // namespace checker
