#include "clipboard/capture/clipboard_reading.h"

#include <charconv>
#include <vector>

#include "platform/image_codec.h"
#include "sensitive_detector/text_spans.h"
#include "utils/base64.h"
#include "utils/utf8.h"

namespace tavrelo::clipboard {

namespace {

std::optional<std::size_t> header_offset(std::string_view text, std::string_view key) {
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t end = text.find('\n', start);
    std::string_view line =
        text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (line.starts_with(key)) {
      const std::string_view number = sensitive_detector::trim_unicode_space(line.substr(key.size()));
      std::size_t value = 0;
      const auto [at, error] = std::from_chars(number.data(), number.data() + number.size(), value);
      if (number.empty() || error != std::errc() || at != number.data() + number.size()) return std::nullopt;
      return value;
    }
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> parse_html_fragment(std::span<const std::uint8_t> data) {
  std::string_view raw(reinterpret_cast<const char*>(data.data()), data.size());
  raw = raw.substr(0, std::min(raw.find('\0'), kMaxHtmlFormatBytes));
  const std::string text = utf8::to_valid(raw);

  const auto start = header_offset(text, "StartFragment:");
  const auto end = header_offset(text, "EndFragment:");
  if (!start || !end || *start > *end || *start >= text.size() || *end > text.size()) return std::nullopt;
  std::string fragment = utf8::to_valid(std::string_view(text).substr(*start, *end - *start));
  if (sensitive_detector::trim_unicode_space(fragment).empty()) return std::nullopt;
  return fragment;
}

std::optional<std::string> png_base64(const platform::RgbaImage& image) {
  const std::uint64_t expected = std::uint64_t{image.width} * image.height * 4;
  if (image.width == 0 || image.height == 0 || image.pixels.size() != expected) return std::nullopt;
  auto png = platform::encode_png(image);
  if (!png) return std::nullopt;
  return base64_encode(*png);
}

}  // namespace tavrelo::clipboard
