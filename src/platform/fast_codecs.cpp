#include "platform/fast_codecs.h"

#include <jpeglib.h>
#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <climits>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/image_codec.h"

namespace tavrelo::platform {

namespace {

bool has_pixels(const RgbaImage& image) {
  return image.width > 0 && image.height > 0 && image.width <= INT_MAX / 4 && image.height <= INT_MAX &&
         image.pixels.size() == std::size_t{image.width} * image.height * 4;
}

struct PngWriter {
  png_structp png = nullptr;
  png_infop info = nullptr;
  ~PngWriter() { png_destroy_write_struct(&png, &info); }
};

void append_png_bytes(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

// libpng reports errors by longjmp; the message is kept for the caller.
void png_failed(png_structp png, png_const_charp message) {
  auto* reason = static_cast<std::string*>(png_get_error_ptr(png));
  if (reason) *reason = message ? message : "PNG encoding failed";
  png_longjmp(png, 1);
}

void png_warning_ignored(png_structp, png_const_charp) {}

struct JpegErrors {
  jpeg_error_mgr manager{};
  std::jmp_buf jump{};
  char message[JMSG_LENGTH_MAX] = {};
};

[[noreturn]] void jpeg_failed(j_common_ptr cinfo) {
  auto* errors = reinterpret_cast<JpegErrors*>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, errors->message);
  std::longjmp(errors->jump, 1);
}

struct JpegDecompressor {
  jpeg_decompress_struct cinfo{};
  JpegErrors errors;
  jpeg_progress_mgr progress{};
  ~JpegDecompressor() { jpeg_destroy_decompress(&cinfo); }
};

// Ends a decoding that has gone past the scans any encoder writes (libjpeg's advice for untrusted
// progressive files): each scan walks the whole picture again.
void limit_jpeg_scans(j_common_ptr cinfo) {
  auto* decompress = reinterpret_cast<j_decompress_ptr>(cinfo);
  if (decompress->input_scan_number <= kMaxJpegScans) return;
  auto* errors = reinterpret_cast<JpegErrors*>(cinfo->err);
  std::snprintf(errors->message, sizeof(errors->message), "more than %d scans", kMaxJpegScans);
  std::longjmp(errors->jump, 1);
}

// Adobe's CMYK JPEGs store the inks inverted, so each channel is the ink times the black.
void cmyk_to_rgba(const std::uint8_t* cmyk, std::uint8_t* rgba, std::uint32_t width) {
  for (std::uint32_t x = 0; x < width; ++x, cmyk += 4, rgba += 4) {
    const unsigned black = cmyk[3];
    for (int c = 0; c < 3; ++c) rgba[c] = static_cast<std::uint8_t>((cmyk[c] * black + 127) / 255);
    rgba[3] = 0xFF;
  }
}

void jpeg_message_ignored(j_common_ptr) {}

enum class JpegRead { done, too_large, failed };

// libjpeg reports failures by longjmp back to here: this frame holds nothing with a destructor,
// and what it fills lives in the caller's.
JpegRead read_jpeg(JpegDecompressor& jpeg, std::span<const std::uint8_t> data, RgbaImage& image,
                   Bytes& cmyk_row) {
  jpeg.cinfo.err = jpeg_std_error(&jpeg.errors.manager);
  jpeg.errors.manager.error_exit = jpeg_failed;
  jpeg.errors.manager.output_message = jpeg_message_ignored;
  if (setjmp(jpeg.errors.jump)) return JpegRead::failed;
  jpeg_create_decompress(&jpeg.cinfo);
  jpeg.progress.progress_monitor = limit_jpeg_scans;
  jpeg.cinfo.progress = &jpeg.progress;
  jpeg_mem_src(&jpeg.cinfo, data.data(), static_cast<unsigned long>(data.size()));
  jpeg_read_header(&jpeg.cinfo, TRUE);
  image.width = jpeg.cinfo.image_width;
  image.height = jpeg.cinfo.image_height;
  if (!check_image_dimensions(image.width, image.height).ok()) return JpegRead::too_large;
  const bool cmyk = jpeg.cinfo.jpeg_color_space == JCS_CMYK || jpeg.cinfo.jpeg_color_space == JCS_YCCK;
  jpeg.cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGBA;
  jpeg_start_decompress(&jpeg.cinfo);
  image.width = jpeg.cinfo.output_width;
  image.height = jpeg.cinfo.output_height;
  image.pixels.resize(std::size_t{image.width} * image.height * 4);
  if (cmyk) cmyk_row.resize(std::size_t{image.width} * 4);
  while (jpeg.cinfo.output_scanline < jpeg.cinfo.output_height) {
    std::uint8_t* target = image.pixels.data() + std::size_t{jpeg.cinfo.output_scanline} * image.width * 4;
    JSAMPROW row = cmyk ? cmyk_row.data() : target;
    jpeg_read_scanlines(&jpeg.cinfo, &row, 1);
    if (cmyk) cmyk_to_rgba(cmyk_row.data(), target, image.width);
  }
  jpeg_finish_decompress(&jpeg.cinfo);
  return JpegRead::done;
}

struct JpegCompressor {
  jpeg_compress_struct cinfo{};
  JpegErrors errors;
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  ~JpegCompressor() {
    jpeg_destroy_compress(&cinfo);
    std::free(buffer);  // NOLINT: jpeg_mem_dest allocates with malloc
  }
};

}  // namespace

// One cheap filter and Huffman coding only: a screen-sized picture in tens of milliseconds.
Result<Bytes> encode_png_fast(const RgbaImage& image) {
  if (!has_pixels(image)) return Error("Pixel buffer does not match the image size");
  std::string reason = "PNG encoding failed";
  PngWriter writer;
  writer.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &reason, png_failed, png_warning_ignored);
  if (!writer.png) return Error(reason);
  writer.info = png_create_info_struct(writer.png);
  if (!writer.info) return Error(reason);
  Bytes out;
  out.reserve(image.pixels.size() / 2);
  if (setjmp(png_jmpbuf(writer.png))) return Error(reason);
  png_set_write_fn(writer.png, &out, append_png_bytes, nullptr);
  png_set_compression_level(writer.png, 1);
  // Photographs and screens gain little from string matching; entropy coding alone is the bulk
  // of the saving at a fraction of the time.
  png_set_compression_strategy(writer.png, Z_HUFFMAN_ONLY);
  png_set_filter(writer.png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
  png_set_IHDR(writer.png, writer.info, image.width, image.height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
  png_write_info(writer.png, writer.info);
  for (std::uint32_t y = 0; y < image.height; ++y)
    png_write_row(writer.png, image.pixels.data() + std::size_t{y} * image.width * 4);
  png_write_end(writer.png, nullptr);
  return out;
}

std::optional<Result<RgbaImage>> decode_png(std::span<const std::uint8_t> data) {
  if (data.size() < 8 || png_sig_cmp(data.data(), 0, 8) != 0) return std::nullopt;
  png_image reader{};
  reader.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&reader, data.data(), data.size()))
    return Result<RgbaImage>(Error(reader.message));
  if (Status allowed = check_image_dimensions(reader.width, reader.height); !allowed) {
    png_image_free(&reader);
    return Result<RgbaImage>(allowed.error());
  }
  reader.format = PNG_FORMAT_RGBA;
  RgbaImage image;
  image.width = reader.width;
  image.height = reader.height;
  image.pixels.resize(PNG_IMAGE_SIZE(reader));
  if (!png_image_finish_read(&reader, nullptr, image.pixels.data(), 0, nullptr)) {
    const std::string message = reader.message;
    png_image_free(&reader);
    return Result<RgbaImage>(Error(message));
  }
  return Result<RgbaImage>(std::move(image));
}

std::optional<Result<RgbaImage>> decode_jpeg(std::span<const std::uint8_t> data) {
  if (data.size() < 3 || data[0] != 0xFF || data[1] != 0xD8 || data[2] != 0xFF) return std::nullopt;
  JpegDecompressor jpeg;
  RgbaImage image;
  Bytes cmyk_row;
  switch (read_jpeg(jpeg, data, image, cmyk_row)) {
    case JpegRead::done:
      return Result<RgbaImage>(std::move(image));
    case JpegRead::too_large:
      return Result<RgbaImage>(check_image_dimensions(image.width, image.height).error());
    case JpegRead::failed:
      break;
  }
  return Result<RgbaImage>(Error(std::string("JPEG decoding failed: ") + jpeg.errors.message));
}

Result<Bytes> encode_jpeg(const RgbaImage& image, int quality, ChromaSampling chroma) {
  if (!has_pixels(image)) return Error("Pixel buffer does not match the image size");
  JpegCompressor jpeg;
  jpeg.cinfo.err = jpeg_std_error(&jpeg.errors.manager);
  jpeg.errors.manager.error_exit = jpeg_failed;
  if (setjmp(jpeg.errors.jump)) return Error(std::string("JPEG encoding failed: ") + jpeg.errors.message);
  jpeg_create_compress(&jpeg.cinfo);
  jpeg_mem_dest(&jpeg.cinfo, &jpeg.buffer, &jpeg.size);
  jpeg.cinfo.image_width = image.width;
  jpeg.cinfo.image_height = image.height;
  jpeg.cinfo.input_components = 4;
  jpeg.cinfo.in_color_space = JCS_EXT_RGBA;
  jpeg_set_defaults(&jpeg.cinfo);
  jpeg_set_quality(&jpeg.cinfo, std::clamp(quality, 1, 100), TRUE);
  if (chroma == ChromaSampling::full) {
    for (int component = 0; component < jpeg.cinfo.num_components; ++component) {
      jpeg.cinfo.comp_info[component].h_samp_factor = 1;
      jpeg.cinfo.comp_info[component].v_samp_factor = 1;
    }
  }
  jpeg_start_compress(&jpeg.cinfo, TRUE);
  while (jpeg.cinfo.next_scanline < jpeg.cinfo.image_height) {
    JSAMPROW row =
        const_cast<JSAMPROW>(image.pixels.data() + std::size_t{jpeg.cinfo.next_scanline} * image.width * 4);
    jpeg_write_scanlines(&jpeg.cinfo, &row, 1);
  }
  jpeg_finish_compress(&jpeg.cinfo);
  return Bytes(jpeg.buffer, jpeg.buffer + jpeg.size);
}

}  // namespace tavrelo::platform
