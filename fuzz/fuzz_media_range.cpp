// "Range" headers of media requests: a range is always within the file and well formed.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "host/media/media_range.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The first eight bytes choose the file's size, the rest is the header value.
  std::uint64_t file_size = 0;
  if (size < sizeof file_size) return 0;
  std::memcpy(&file_size, data, sizeof file_size);
  const std::string_view value(reinterpret_cast<const char*>(data) + sizeof file_size,
                               size - sizeof file_size);
  const auto range = tavrelo::host::parse_media_range(value, file_size);
  if (!range) return 0;
  FUZZ_CHECK(range->first <= range->last && range->last < file_size);
  FUZZ_CHECK(tavrelo::host::content_range_value(*range, file_size).starts_with("bytes "));
  return 0;
}
