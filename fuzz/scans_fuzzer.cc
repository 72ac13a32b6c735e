// The library's fast scans against the plain ones they replace, on arbitrary
// bytes: each must find what its model finds.
//   - scanReal, in both readers' forms, over the input as one word;
//   - the stream's prefix scan over the input as a buffer ends it (a
//     sentinel, then padding): a whole real with a blank after it is the word
//     the model reads so, and a word before the first blank that the model
//     takes is found whole;
//   - the integer scan over the input after a byte that picks the range,
//     the room it reads cut from the input or filled with what follows.
#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "checklib/detail/quick_scan.h"
#include "checklib/reading/real_scan.h"
#include "checklib/reading/tokens.h"
#include "fuzz/fuzz_platform.h"
#include "tests/support/scan_models.h"

namespace {

using checklib::tokens::RealSyntax;
using checklib::tokens::ScannedReal;

bool sameReal(const ScannedReal& model, const ScannedReal& found) {
  if (model.valid != found.valid) return false;
  return !model.valid || (model.decimals == found.decimals && model.overflow == found.overflow &&
                          std::bit_cast<std::uint64_t>(model.value) == std::bit_cast<std::uint64_t>(found.value));
}

void checkWord(std::string_view word) {
  for (const RealSyntax& syntax : {checklib::tokens::CheckerReals, checklib::tokens::StrictReals}) {
    if (!sameReal(models::scanReal(word, syntax), checklib::tokens::scanReal(word, syntax)))
      fuzz::violated("scanReal differs from its model", word);
  }
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

void checkPrefix(std::string_view data) {
  // The buffer's sentinel after the data, and padding that is no data.
  std::vector<std::uint8_t> buffer(data.begin(), data.end());
  buffer.push_back(0);
  buffer.resize(buffer.size() + checklib::tokens::RealPrefixRoom, 0xFF);
  const checklib::tokens::RealPrefix prefix = checklib::tokens::scanCheckerRealPrefix(buffer.data());
  std::size_t wordEnd = 0;
  while (wordEnd < data.size() && !isBlank(data[wordEnd])) ++wordEnd;
  const std::string_view word = data.substr(0, wordEnd);
  const ScannedReal model = models::scanReal(word, checklib::tokens::CheckerReals);
  const bool taken = prefix.whole && prefix.length < data.size() && isBlank(data[prefix.length]);
  if (taken && (prefix.length != wordEnd || !sameReal(model, prefix.real)))
    fuzz::violated("the prefix scan takes a word its model reads otherwise", data);
  if (model.valid && wordEnd < data.size() && !taken)
    fuzz::violated("the prefix scan leaves a real its model takes", data);
}

void checkInteger(std::string_view data) {
  if (data.empty()) return;
  constexpr std::int64_t Min = std::numeric_limits<std::int64_t>::min();
  constexpr std::int64_t Max = std::numeric_limits<std::int64_t>::max();
  struct Range {
    std::int64_t min, max;
  };
  constexpr Range Ranges[] = {{Min, Max}, {0, Max}, {Min, -1}, {-1000, 1000}, {Max, Max}, {Min, Min}, {1, 0}, {0, 0}};
  const Range range = Ranges[static_cast<std::uint8_t>(data[0]) % std::size(Ranges)];
  // Exactly the room and what may be read before it, so that the sanitizers
  // report a read past them; before the word digits, which the scan must
  // not take; past the input, the byte source's sentinel and then padding
  // of digits.
  constexpr std::size_t Behind = checklib::detail::QuickIntegerBehind;
  std::vector<std::uint8_t> room(Behind + checklib::detail::QuickIntegerRoom, '7');
  const std::string_view word = data.substr(1, checklib::detail::QuickIntegerRoom);
  std::copy(word.begin(), word.end(), room.begin() + Behind);
  if (word.size() < checklib::detail::QuickIntegerRoom) room[Behind + word.size()] = 0;
  const std::uint8_t* const start = room.data() + Behind;
  // The model, the scan in words, gets the bytes it may read: the same,
  // then padding.
  std::vector<std::uint8_t> modelRoom(start, start + checklib::detail::QuickIntegerRoom);
  modelRoom.resize(checklib::detail::WordsRoom, '7');
  const checklib::detail::QuickInteger model = models::quickInteger(modelRoom.data(), range.min, range.max);
  const checklib::detail::QuickInteger found = checklib::detail::quickInteger(start, range.min, range.max);
  if (model.taken != found.taken || model.length != found.length || model.after != found.after ||
      model.value != found.value)
    fuzz::violated("quickInteger differs from its model", data);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  checkWord(bytes);
  checkPrefix(bytes);
  checkInteger(bytes);
  return 0;
}
