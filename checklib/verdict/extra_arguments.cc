// The arguments a protocol passes on to the checker or validator as flags
// of its own.
#include <cstdlib>
#include <span>

#include "checklib/checklib.h"
#include "checklib/verdict/extra_arguments_internal.h"
#include "platform/platform_internal.h"

namespace checklib {

namespace {

// Views of the process arguments, which live as long as the process.
constinit std::span<const std::string_view> extraArgumentList;

}  // namespace

std::span<const std::string_view> extraArguments() { return extraArgumentList; }

namespace detail {

void keepExtraArguments(int first) {
  forgetExtraArguments();
  platform::Platform& system = platform::platform();
  const int last = system.argumentCount();
  if (first < 1 || first > last) return;
  const auto count = static_cast<std::size_t>(last - first) + 1;
  auto* const list = static_cast<std::string_view*>(std::malloc(count * sizeof(std::string_view)));
  if (list == nullptr) finish(ResultCode::Fail, "Out of memory for the arguments");
  for (std::size_t i = 0; i < count; ++i) list[i] = system.argument(first + static_cast<int>(i));
  extraArgumentList = {list, count};
}

void forgetExtraArguments() {
  // NOLINTNEXTLINE(cppcoreguidelines-no-malloc): the list is the library's own, from keepExtraArguments
  std::free(const_cast<std::string_view*>(extraArgumentList.data()));
  extraArgumentList = {};
}

}  // namespace detail

}  // namespace checklib
