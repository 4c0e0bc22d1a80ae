#include "platform/clipboard_formats.h"

#include <cstring>

#include "platform/image_codec.h"
#include "platform/unicode.h"

namespace tavrelo::platform {

namespace {

constexpr std::uint32_t kV5HeaderSize = 124;
constexpr std::uint32_t kV4HeaderSize = 108;
constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint32_t kBiRgb = 0;
constexpr std::uint32_t kBiBitfields = 3;
constexpr std::uint32_t kPixelsPerMetre = 2835;
constexpr std::uint32_t kColorSpaceSrgb = 0x73524742;  // 'sRGB'
constexpr std::uint32_t kIntentImages = 4;
constexpr std::uint32_t kFileDropHeaderSize = 20;

void put16(Bytes& out, std::uint16_t value) {
  out.push_back(static_cast<std::uint8_t>(value));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void put32(Bytes& out, std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

std::uint32_t get32(std::span<const std::uint8_t> data, std::size_t offset) {
  return static_cast<std::uint32_t>(data[offset]) | static_cast<std::uint32_t>(data[offset + 1]) << 8 |
         static_cast<std::uint32_t>(data[offset + 2]) << 16 |
         static_cast<std::uint32_t>(data[offset + 3]) << 24;
}

std::uint16_t get16(std::span<const std::uint8_t> data, std::size_t offset) {
  return static_cast<std::uint16_t>(data[offset] | data[offset + 1] << 8);
}

void put_utf16(Bytes& out, std::u16string_view text) {
  for (char16_t unit : text) put16(out, unit);
}

}  // namespace

Bytes encode_unicode_text(std::string_view utf8) {
  Bytes out;
  put_utf16(out, utf8_to_utf16(utf8));
  put16(out, 0);
  return out;
}

std::u16string decode_unicode_text(std::span<const std::uint8_t> data) {
  std::u16string text;
  for (std::size_t i = 0; i + 1 < data.size(); i += 2) {
    const char16_t unit = get16(data, i);
    if (unit == 0) break;
    text.push_back(unit);
  }
  return text;
}

Bytes encode_dib_v5(const RgbaImage& image) {
  const std::uint32_t image_size = image.width * image.height * 4;
  Bytes out;
  out.reserve(kV5HeaderSize + image_size);
  put32(out, kV5HeaderSize);
  put32(out, image.width);
  put32(out, image.height);  // positive: rows stored bottom-up
  put16(out, 1);             // planes
  put16(out, 32);            // bits per pixel
  put32(out, kBiBitfields);
  put32(out, image_size);
  put32(out, kPixelsPerMetre);
  put32(out, kPixelsPerMetre);
  put32(out, 0);  // colours used
  put32(out, 0);  // important colours
  put32(out, 0x00FF0000);
  put32(out, 0x0000FF00);
  put32(out, 0x000000FF);
  put32(out, 0xFF000000);
  put32(out, kColorSpaceSrgb);
  out.resize(out.size() + 36 + 12, 0);  // end points and gamma, unused with sRGB
  put32(out, kIntentImages);
  put32(out, 0);  // profile data
  put32(out, 0);  // profile size
  put32(out, 0);  // reserved
  for (std::uint32_t row = image.height; row-- > 0;) {
    const std::uint8_t* pixel = image.pixels.data() + std::size_t{row} * image.width * 4;
    for (std::uint32_t x = 0; x < image.width; ++x, pixel += 4) {
      out.insert(out.end(), {pixel[2], pixel[1], pixel[0], pixel[3]});
    }
  }
  return out;
}

Result<RgbaImage> decode_dib(std::span<const std::uint8_t> data) {
  if (data.size() < kInfoHeaderSize) return Error("Bitmap header is truncated");
  const std::uint32_t header_size = get32(data, 0);
  if (header_size != kInfoHeaderSize && header_size != kV4HeaderSize && header_size != kV5HeaderSize)
    return Error("Unsupported bitmap header");
  const auto width = static_cast<std::int32_t>(get32(data, 4));
  const auto raw_height = static_cast<std::int32_t>(get32(data, 8));
  const std::uint16_t bits = get16(data, 14);
  const std::uint32_t compression = get32(data, 16);
  if (width <= 0 || raw_height == 0 || raw_height == INT32_MIN) return Error("Bitmap has no pixels");
  if (bits != 24 && bits != 32) return Error("Unsupported bitmap depth");
  if (compression != kBiRgb && compression != kBiBitfields) return Error("Unsupported bitmap compression");
  const bool bottom_up = raw_height > 0;
  const auto height = static_cast<std::uint32_t>(bottom_up ? raw_height : -raw_height);
  TAVRELO_TRY(check_image_dimensions(static_cast<std::uint32_t>(width), height));
  // A 40-byte header with bit fields is followed by three colour masks.
  std::size_t offset = header_size;
  if (header_size == kInfoHeaderSize && compression == kBiBitfields) offset += 12;
  const std::size_t stride = (std::size_t{static_cast<std::uint32_t>(width)} * bits / 8 + 3) / 4 * 4;
  if (data.size() < offset + stride * height) return Error("Bitmap pixels are truncated");

  RgbaImage image;
  image.width = static_cast<std::uint32_t>(width);
  image.height = height;
  image.pixels.resize(std::size_t{image.width} * height * 4);
  bool any_alpha = false;
  for (std::uint32_t row = 0; row < height; ++row) {
    const std::uint32_t source_row = bottom_up ? height - 1 - row : row;
    const std::uint8_t* source = data.data() + offset + source_row * stride;
    std::uint8_t* target = image.pixels.data() + std::size_t{row} * image.width * 4;
    for (std::uint32_t x = 0; x < image.width; ++x, source += bits / 8, target += 4) {
      target[0] = source[2];
      target[1] = source[1];
      target[2] = source[0];
      target[3] = bits == 32 ? source[3] : 0xFF;
      any_alpha = any_alpha || target[3] != 0;
    }
  }
  // 32-bit bitmaps that never set alpha mean opaque.
  if (!any_alpha)
    for (std::size_t i = 3; i < image.pixels.size(); i += 4) image.pixels[i] = 0xFF;
  return image;
}

Bytes encode_file_drop(const std::vector<std::u16string>& paths) {
  Bytes out;
  put32(out, kFileDropHeaderSize);
  put32(out, 0);  // drop point x
  put32(out, 0);  // drop point y
  put32(out, 0);  // not in the non-client area
  put32(out, 1);  // wide characters
  for (const auto& path : paths) {
    put_utf16(out, path);
    put16(out, 0);
  }
  put16(out, 0);
  return out;
}

Result<std::vector<std::u16string>> decode_file_drop(std::span<const std::uint8_t> data) {
  if (data.size() < kFileDropHeaderSize) return Error("File drop header is truncated");
  const std::uint32_t list_offset = get32(data, 0);
  if (get32(data, 16) == 0) return Error("File drop list is not in wide characters");
  if (list_offset > data.size()) return Error("File drop list lies outside the data");
  std::vector<std::u16string> paths;
  std::u16string current;
  for (std::size_t i = list_offset; i + 1 < data.size(); i += 2) {
    const char16_t unit = get16(data, i);
    if (unit != 0) {
      current.push_back(unit);
    } else if (current.empty()) {
      return paths;
    } else {
      paths.push_back(std::move(current));
      current.clear();
    }
  }
  return Error("File drop list is not terminated");
}

}  // namespace tavrelo::platform
