// scanInteger, the integer scan of both readers' readInt, as this machine
// runs it fastest: in 16-byte blocks where SSE2 is (on every x86-64
// machine, so the choice is made here, at compile time, and costs the scan
// nothing), in words of eight bytes elsewhere. Each takes exactly what the
// other takes, and hands it on as scanIntegerWith (quick_scan.h) does.
#ifndef CHECKLIB_DETAIL_QUICK_SCAN_SELECT_X86_H_
#define CHECKLIB_DETAIL_QUICK_SCAN_SELECT_X86_H_

#include <cstddef>  // std::size_t
#include <cstdint>  // the fixed-width integers

#include "checklib/detail/quick_scan.h"

#if defined(__x86_64__) || defined(_M_X64)
#include "checklib/detail/quick_scan_sse2.h"

namespace checklib::detail {
// The bytes quickInteger reads from its start, and before it. A buffer it
// scans keeps at least these readable, data or not.
inline constexpr std::size_t QuickIntegerRoom = BlocksRoom;
inline constexpr std::size_t QuickIntegerBehind = BlocksBehind;
template <typename Taken, typename Left>
[[gnu::always_inline]] inline auto scanInteger(const std::uint8_t* p, std::int64_t min, std::int64_t max, Taken taken,
                                               Left left) {
  return scanIntegerInBlocks(p, min, max, taken, left);
}
}  // namespace checklib::detail
#else
namespace checklib::detail {
inline constexpr std::size_t QuickIntegerRoom = WordsRoom;
inline constexpr std::size_t QuickIntegerBehind = WordsBehind;
template <typename Taken, typename Left>
[[gnu::always_inline]] inline auto scanInteger(const std::uint8_t* p, std::int64_t min, std::int64_t max, Taken taken,
                                               Left left) {
  return scanIntegerWith<longDigitsInWords>(p, min, max, taken, left);
}
}  // namespace checklib::detail
#endif

namespace checklib::detail {
// The scan's findings as a record, for the tests that compare it with its
// model.
[[gnu::always_inline]] inline QuickInteger quickInteger(const std::uint8_t* p, std::int64_t min, std::int64_t max) {
  return scanInteger(p, min, max, TakenRecord, LeftRecord);
}
}  // namespace checklib::detail

#endif  // CHECKLIB_DETAIL_QUICK_SCAN_SELECT_X86_H_
