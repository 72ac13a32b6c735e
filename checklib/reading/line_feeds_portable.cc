// LFs counted on any machine.
#include <cstddef>
#include <cstdint>

#include "checklib/reading/line_feeds.h"

namespace checklib {

std::uint64_t countLineFeeds(const std::uint8_t* from, std::size_t size) {
  std::uint64_t ends = 0;
  std::size_t i = 0;
  // 64 bytes a step into a byte-wide sum, without branches, which the
  // compiler vectorises at -O2.
  for (; i + 64 <= size; i += 64) {
    std::uint8_t block = 0;
    for (std::size_t k = 0; k < 64; ++k) block = static_cast<std::uint8_t>(block + (from[i + k] == '\n'));
    ends += block;
  }
  for (; i < size; ++i) ends += static_cast<std::uint64_t>(from[i] == '\n');
  return ends;
}

}  // namespace checklib
