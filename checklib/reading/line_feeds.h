// Counting the LFs of a run of bytes: every run over a big file pays for it,
// a buffer at a time, so it is written for the processor where that pays.
// The build picks the file: line_feeds_sse2.cc on x86-64, else
// line_feeds_portable.cc.
#ifndef CHECKLIB_LINE_FEEDS_H_
#define CHECKLIB_LINE_FEEDS_H_

#include <cstddef>
#include <cstdint>

namespace checklib {

// How many of the `size` bytes from `from` are LFs.
std::uint64_t countLineFeeds(const std::uint8_t* from, std::size_t size);

}  // namespace checklib

#endif  // CHECKLIB_LINE_FEEDS_H_
