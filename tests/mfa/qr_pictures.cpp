#include "qr_pictures.h"

#include <gtest/gtest.h>
#include <tiffio.h>
#include <webp/encode.h>

#include <cstdint>
#include <memory>

#include "support/file_text.h"
#include "support/program_runner.h"
#include "support/temp_dir.h"

namespace tavrelo::mfa::testing {

namespace {

void put_u16(std::string& out, unsigned value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>((value >> 8) & 0xFF);
}

// LSB-first packing of LZW codes into 255-byte sub-blocks.
class GifCodeWriter {
 public:
  void put(unsigned code, unsigned bits) {
    accumulator_ |= code << filled_;
    filled_ += bits;
    while (filled_ >= 8) {
      bytes_ += static_cast<char>(accumulator_ & 0xFF);
      accumulator_ >>= 8;
      filled_ -= 8;
    }
  }
  std::string blocks() {
    if (filled_ > 0) bytes_ += static_cast<char>(accumulator_ & 0xFF);
    std::string out;
    for (std::size_t at = 0; at < bytes_.size(); at += 255) {
      const std::string block = bytes_.substr(at, 255);
      out += static_cast<char>(block.size());
      out += block;
    }
    return out + '\0';
  }

 private:
  std::string bytes_;
  unsigned accumulator_ = 0;
  unsigned filled_ = 0;
};

}  // namespace

std::string qrencode_png(const std::string& text, const std::string& foreground,
                         const std::string& background) {
  tavrelo::testing::TempDir dir;
  const auto path = dir / "code.png";
  const tavrelo::testing::ProgramRunner qrencode("/usr/bin/qrencode");
  const auto run = qrencode.run({"-o", path.string(), "-s", "6", "-m", "4", "--foreground=" + foreground,
                                 "--background=" + background, text});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  return tavrelo::testing::file_text(path);
}

std::string gif_of(const platform::RgbaImage& image) {
  constexpr unsigned kClear = 4;
  constexpr unsigned kEnd = 5;
  constexpr unsigned kBits = 3;
  std::string out = "GIF89a";
  put_u16(out, image.width);
  put_u16(out, image.height);
  out += std::string("\x81\0\0", 3);                         // a 4-entry global palette
  out += std::string("\0\0\0\xFF\xFF\xFF\0\0\0\0\0\0", 12);  // black, white, unused
  out += ',';
  put_u16(out, 0);
  put_u16(out, 0);
  put_u16(out, image.width);
  put_u16(out, image.height);
  out += '\0';
  out += '\x02';  // minimum code size
  GifCodeWriter codes;
  const std::size_t count = std::size_t{image.width} * image.height;
  for (std::size_t i = 0; i < count; ++i) {
    // A clear code before every second pixel keeps the table from growing past 3-bit codes.
    if (i % 2 == 0) codes.put(kClear, kBits);
    const std::uint8_t* pixel = &image.pixels[i * 4];
    codes.put((pixel[0] + pixel[1] + pixel[2]) / 3 >= 128 ? 1 : 0, kBits);
  }
  codes.put(kEnd, kBits);
  return out + codes.blocks() + ';';
}

std::string tiff_of(const platform::RgbaImage& image) {
  tavrelo::testing::TempDir dir;
  const auto path = dir / "code.tiff";
  {
    std::unique_ptr<TIFF, void (*)(TIFF*)> tiff(TIFFOpen(path.c_str(), "w"), TIFFClose);
    EXPECT_TRUE(tiff);
    if (!tiff) return {};
    const std::uint16_t extra[] = {EXTRASAMPLE_UNASSALPHA};
    TIFFSetField(tiff.get(), TIFFTAG_IMAGEWIDTH, image.width);
    TIFFSetField(tiff.get(), TIFFTAG_IMAGELENGTH, image.height);
    TIFFSetField(tiff.get(), TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tiff.get(), TIFFTAG_SAMPLESPERPIXEL, 4);
    TIFFSetField(tiff.get(), TIFFTAG_EXTRASAMPLES, 1, extra);
    TIFFSetField(tiff.get(), TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tiff.get(), TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff.get(), TIFFTAG_COMPRESSION, COMPRESSION_NONE);
    TIFFSetField(tiff.get(), TIFFTAG_ROWSPERSTRIP, image.height);
    std::vector<std::uint8_t> row(std::size_t{image.width} * 4);
    for (std::uint32_t y = 0; y < image.height; ++y) {
      std::copy_n(image.pixels.begin() + static_cast<std::ptrdiff_t>(y * row.size()), row.size(),
                  row.begin());
      EXPECT_EQ(TIFFWriteScanline(tiff.get(), row.data(), y, 0), 1);
    }
  }
  return tavrelo::testing::file_text(path);
}

std::string webp_of(const platform::RgbaImage& image) {
  std::uint8_t* encoded = nullptr;
  const std::size_t size =
      WebPEncodeLosslessRGBA(image.pixels.data(), static_cast<int>(image.width),
                             static_cast<int>(image.height), static_cast<int>(image.width * 4), &encoded);
  std::string out(reinterpret_cast<const char*>(encoded), size);
  WebPFree(encoded);
  return out;
}

}  // namespace tavrelo::mfa::testing
