#include "platform/crafted_images.h"

#include <string_view>

#include "platform/image_codec.h"

namespace tavrelo::platform::testing {

namespace {

void put_le(Bytes& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

void put_be32(Bytes& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

std::uint32_t crc32(const std::uint8_t* data, std::size_t size) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

void put_png_chunk(Bytes& out, std::string_view type, const Bytes& data) {
  put_be32(out, static_cast<std::uint32_t>(data.size()));
  const std::size_t typed_at = out.size();
  out.insert(out.end(), type.begin(), type.end());
  out.insert(out.end(), data.begin(), data.end());
  put_be32(out, crc32(out.data() + typed_at, out.size() - typed_at));
}

}  // namespace

Bytes png_declaring(std::uint32_t width, std::uint32_t height) {
  Bytes png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  Bytes header;
  put_be32(header, width);
  put_be32(header, height);
  header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, no filter, no interlace
  put_png_chunk(png, "IHDR", header);
  // A zlib stream of one stored block: a filter byte and one black pixel.
  put_png_chunk(png, "IDAT",
                {0x78, 0x01, 0x01, 0x05, 0x00, 0xFA, 0xFF, 0, 0, 0, 0, 0, 0x00, 0x05, 0x00, 0x01});
  put_png_chunk(png, "IEND", {});
  return png;
}

Bytes gif_declaring(std::uint16_t width, std::uint16_t height) {
  Bytes gif{'G', 'I', 'F', '8', '9', 'a'};
  put_le(gif, width, 2);
  put_le(gif, height, 2);
  gif.insert(gif.end(), {0x80, 0, 0});  // a global table of two colours
  gif.insert(gif.end(), {0, 0, 0, 0xFF, 0xFF, 0xFF});
  gif.push_back(0x2C);  // the frame
  put_le(gif, 0, 2);
  put_le(gif, 0, 2);
  put_le(gif, width, 2);
  put_le(gif, height, 2);
  gif.push_back(0);
  gif.insert(gif.end(), {2, 2, 0x4C, 0x01, 0});  // minimum code size 2, one sub-block
  gif.push_back(0x3B);
  return gif;
}

Bytes jpeg_declaring(std::uint16_t width, std::uint16_t height) {
  const RgbaImage small{8, 8, Bytes(8 * 8 * 4, 0x80)};
  Bytes jpeg = encode_jpeg(small, 90).value();
  for (std::size_t i = 2; i + 8 < jpeg.size(); ++i) {
    // The baseline frame header: marker, length, precision, height, width.
    if (jpeg[i] != 0xFF || jpeg[i + 1] != 0xC0) continue;
    jpeg[i + 5] = static_cast<std::uint8_t>(height >> 8);
    jpeg[i + 6] = static_cast<std::uint8_t>(height);
    jpeg[i + 7] = static_cast<std::uint8_t>(width >> 8);
    jpeg[i + 8] = static_cast<std::uint8_t>(width);
    break;
  }
  return jpeg;
}

Bytes bmp_declaring(std::int32_t width, std::int32_t height, std::uint32_t pixel_rows) {
  const std::uint32_t stride = (static_cast<std::uint32_t>(width) * 3 + 3) & ~3u;
  Bytes bmp{'B', 'M'};
  put_le(bmp, 54 + stride * pixel_rows, 4);
  put_le(bmp, 0, 4);
  put_le(bmp, 54, 4);  // pixels start after the two headers
  put_le(bmp, 40, 4);
  put_le(bmp, static_cast<std::uint32_t>(width), 4);
  put_le(bmp, static_cast<std::uint32_t>(height), 4);
  put_le(bmp, 1, 2);
  put_le(bmp, 24, 2);
  for (int field = 0; field < 6; ++field) put_le(bmp, 0, 4);
  bmp.resize(bmp.size() + std::size_t{stride} * pixel_rows, 0x40);
  return bmp;
}

Bytes bitfield_bmp(std::int32_t width, std::int32_t height, std::uint32_t red_mask, std::uint32_t green_mask,
                   std::uint32_t blue_mask, std::uint32_t pixel) {
  Bytes bmp{'B', 'M'};
  const auto pixels =
      static_cast<std::uint32_t>(width) * static_cast<std::uint32_t>(height < 0 ? -height : height);
  put_le(bmp, 66 + pixels * 4, 4);
  put_le(bmp, 0, 4);
  put_le(bmp, 66, 4);
  put_le(bmp, 40, 4);
  put_le(bmp, static_cast<std::uint32_t>(width), 4);
  put_le(bmp, static_cast<std::uint32_t>(height), 4);
  put_le(bmp, 1, 2);
  put_le(bmp, 32, 2);
  put_le(bmp, 3, 4);  // bit fields
  for (int field = 0; field < 5; ++field) put_le(bmp, 0, 4);
  put_le(bmp, red_mask, 4);
  put_le(bmp, green_mask, 4);
  put_le(bmp, blue_mask, 4);
  for (std::uint32_t i = 0; i < pixels; ++i) put_le(bmp, pixel, 4);
  return bmp;
}

}  // namespace tavrelo::platform::testing
