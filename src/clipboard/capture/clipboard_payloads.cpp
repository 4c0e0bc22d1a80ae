#include "clipboard/capture/clipboard_payloads.h"

#include <algorithm>
#include <cstdio>

#include "platform/clipboard_formats.h"

namespace tavrelo::clipboard {

namespace {

constexpr std::string_view kDocumentStart = "<html><body><!--StartFragment-->";
constexpr std::string_view kDocumentEnd = "<!--EndFragment--></body></html>";
constexpr std::size_t kCfHtmlHeaderSize = 97;
constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::int32_t kPixelsPerMetre = 2835;

std::string eight_digits(std::size_t value) {
  char buffer[24];
  std::snprintf(buffer, sizeof buffer, "%08zu", value);
  return buffer;
}

void put_u32(platform::Bytes& out, std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

void put_i32(platform::Bytes& out, std::int32_t value) {
  put_u32(out, static_cast<std::uint32_t>(value));
}

void put_u16(platform::Bytes& out, std::uint16_t value) {
  out.push_back(static_cast<std::uint8_t>(value));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
}

}  // namespace

std::string build_cf_html(std::string_view fragment) {
  std::string wrapped;
  wrapped.reserve(kDocumentStart.size() + fragment.size() + kDocumentEnd.size());
  wrapped.append(kDocumentStart).append(fragment).append(kDocumentEnd);
  const std::size_t end_html = kCfHtmlHeaderSize + wrapped.size();
  std::string payload = "Version:0.8\r\nStartHTML:" + eight_digits(kCfHtmlHeaderSize) +
                        "\r\nEndHTML:" + eight_digits(end_html) +
                        "\r\nStartFragment:" + eight_digits(kCfHtmlHeaderSize + kDocumentStart.size()) +
                        "\r\nEndFragment:" + eight_digits(end_html - kDocumentEnd.size()) + "\r\n";
  payload += wrapped;
  return payload;
}

platform::Bytes build_file_drop(std::u16string_view path) {
  return platform::encode_file_drop({std::u16string(path)});
}

platform::Bytes build_dib24(const platform::RgbaImage& rgba) {
  const std::uint32_t width = rgba.width;
  const std::size_t source_stride = std::size_t{width} * 4;
  // A short pixel buffer gives a bitmap of its whole rows: the header never promises more rows
  // than follow it.
  const auto rows = static_cast<std::uint32_t>(
      source_stride == 0 ? 0 : std::min<std::size_t>(rgba.height, rgba.pixels.size() / source_stride));
  const std::uint32_t stride = (width * 3 + 3) & ~3u;

  platform::Bytes out;
  out.reserve(kInfoHeaderSize + std::size_t{stride} * rows);
  put_u32(out, kInfoHeaderSize);
  put_i32(out, static_cast<std::int32_t>(width));
  put_i32(out, static_cast<std::int32_t>(rows));  // positive: rows stored bottom-up
  put_u16(out, 1);                                // planes
  put_u16(out, 24);                               // bits per pixel
  put_u32(out, 0);                                // uncompressed
  put_u32(out, rows * stride);
  put_i32(out, kPixelsPerMetre);
  put_i32(out, kPixelsPerMetre);
  put_u32(out, 0);  // colours used
  put_u32(out, 0);  // important colours
  for (std::uint32_t row = rows; row-- > 0;) {
    const std::uint8_t* pixel = rgba.pixels.data() + row * source_stride;
    for (std::uint32_t x = 0; x < width; ++x, pixel += 4)
      out.insert(out.end(), {pixel[2], pixel[1], pixel[0]});
    out.resize(out.size() + (stride - width * 3), 0);
  }
  return out;
}

}  // namespace tavrelo::clipboard
