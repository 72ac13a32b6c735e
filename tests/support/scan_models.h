// The scans as they were first written, plainly, a byte at a time: the
// models that the library's faster scans are compared with, by the unit
// tests over chosen and random words and by the scans' fuzz target.
#ifndef TESTS_SUPPORT_SCAN_MODELS_H_
#define TESTS_SUPPORT_SCAN_MODELS_H_

#include <cstdint>
#include <string_view>

#include "checklib/detail/quick_scan.h"
#include "checklib/reading/tokens.h"

namespace models {

// tokens::scanReal: the form checked, then the word converted by
// std::from_chars.
checklib::tokens::ScannedReal scanReal(std::string_view word, const checklib::tokens::RealSyntax& syntax);

// detail::quickInteger as it was first written in words of eight digits:
// three words for the longest numbers, each converted whole. It reads
// detail::WordsRoom bytes from `p` and none before it.
checklib::detail::QuickInteger quickInteger(const std::uint8_t* p, std::int64_t min, std::int64_t max);

}  // namespace models

#endif  // TESTS_SUPPORT_SCAN_MODELS_H_
