#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tavrelo::host {

// Inclusive byte positions within a file.
struct ByteRange {
  std::uint64_t first = 0;
  std::uint64_t last = 0;

  std::uint64_t length() const { return last - first + 1; }
  bool operator==(const ByteRange&) const = default;
};

// The one range a "Range" header value asks of a file of `file_size` bytes: "bytes=<first>-" or
// "bytes=<first>-<last>" with unsigned decimal numbers, used when first <= last and first lies in
// the file; a last beyond the file is lowered to its end. None for anything else (suffix ranges,
// several ranges, an unsatisfiable or malformed value): the whole file is served then, never an
// error.
std::optional<ByteRange> parse_media_range(std::string_view header_value, std::uint64_t file_size);

// The Content-Range value of a range: "bytes {first}-{last}/{size}".
std::string content_range_value(ByteRange range, std::uint64_t file_size);

}  // namespace tavrelo::host
