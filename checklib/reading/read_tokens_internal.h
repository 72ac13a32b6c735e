// What the files that read words and numbers share.
#ifndef CHECKLIB_READ_TOKENS_INTERNAL_H_
#define CHECKLIB_READ_TOKENS_INTERNAL_H_

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "checklib/checklib.h"

namespace checklib::tokens {

// `prefix`, then `word` cut so that `suffix` still fits in 255 bytes. The
// word is quoted from a file: a control byte, a backslash, and a byte that
// would show as a blank of another kind are written \xHH and \\ (see
// InputStream's reads), whole or not at all.
Text255 withWord(const Text255& prefix, std::string_view word, std::string_view suffix);
// The same within `length` bytes instead of 255.
Text255 withWord(Text255 prefix, std::string_view word, std::string_view suffix, std::size_t length);

// Grows `bytes` (realloc'd memory of `capacity` bytes) to hold `size`
// bytes: doubled, at least 4096, at most `limit`. False when `size` is over
// `limit` or memory runs out; the bytes held stay as they were.
bool growWordMemory(std::uint8_t*& bytes, std::size_t& capacity, std::size_t size, std::size_t limit);

inline bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The digits of `word` from `at`; how many.
inline std::size_t digitsFrom(std::string_view word, std::size_t at) {
  std::size_t end = at;
  while (end < word.size() && isDigit(word[end])) ++end;
  return end - at;
}

}  // namespace checklib::tokens

#endif  // CHECKLIB_READ_TOKENS_INTERNAL_H_
