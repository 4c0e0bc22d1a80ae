#include "mfa/exchange/import_image.h"

#include <stb_image.h>

#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "mfa/exchange/image_libraries.h"
#include "platform/image_codec.h"

namespace tavrelo::mfa {

namespace {

using platform::RgbaImage;
using Span = std::span<const std::uint8_t>;

enum class ImageKind { kUnknown, kPortable, kTiff, kWebp };

bool starts_with(Span bytes, std::string_view magic, std::size_t at = 0) {
  return bytes.size() >= at + magic.size() && std::memcmp(bytes.data() + at, magic.data(), magic.size()) == 0;
}

ImageKind kind_of(Span bytes) {
  using namespace std::string_view_literals;
  if (starts_with(bytes, "\x89PNG\r\n\x1a\n"sv) || starts_with(bytes, "\xFF\xD8\xFF"sv) ||
      starts_with(bytes, "GIF87a"sv) || starts_with(bytes, "GIF89a"sv))
    return ImageKind::kPortable;
  if (starts_with(bytes, "II*\0"sv) || starts_with(bytes, "MM\0*"sv)) return ImageKind::kTiff;
  if (starts_with(bytes, "RIFF"sv) && starts_with(bytes, "WEBP"sv, 8)) return ImageKind::kWebp;
  return ImageKind::kUnknown;
}

Status check_pixel_count(std::uint64_t width, std::uint64_t height) {
  if (width == 0 || height == 0) return Error("Image has no pixels");
  if (width * height > kMaxImportImagePixels) return Error(std::string(kImageTooLarge));
  return {};
}

// PNG, JPEG and GIF: the program's decoder, after the header's size passed the cap.
Result<RgbaImage> decode_portable(Span bytes) {
  int width = 0;
  int height = 0;
  int channels = 0;
  if (stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height, &channels) == 0)
    return Error(stbi_failure_reason() ? stbi_failure_reason() : "unreadable image header");
  TAVRELO_TRY(check_pixel_count(static_cast<std::uint64_t>(width), static_cast<std::uint64_t>(height)));
  return platform::decode_image(bytes);
}

struct WebpFree {
  void operator()(std::uint8_t* pixels) const { webp_functions()->free(pixels); }
};

Result<RgbaImage> decode_webp(Span bytes) {
  TAVRELO_ASSIGN_OR_RETURN(const WebpFunctions webp, webp_functions());
  int width = 0;
  int height = 0;
  if (webp.get_info(bytes.data(), bytes.size(), &width, &height) == 0) return Error("invalid WebP header");
  TAVRELO_TRY(check_pixel_count(static_cast<std::uint64_t>(width), static_cast<std::uint64_t>(height)));
  std::unique_ptr<std::uint8_t, WebpFree> pixels(
      webp.decode_rgba(bytes.data(), bytes.size(), &width, &height));
  if (!pixels) return Error("WebP decoding failed");
  RgbaImage image{static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height), {}};
  image.pixels.assign(pixels.get(), pixels.get() + std::size_t{image.width} * image.height * 4);
  return image;
}

// libtiff reads through these callbacks from memory, and reports its first error here instead
// of on the standard error stream.
struct TiffSource {
  Span bytes;
  std::uint64_t offset = 0;
  std::string first_error;
};

tmsize_t tiff_read(thandle_t handle, void* buffer, tmsize_t size) {
  auto* source = static_cast<TiffSource*>(handle);
  if (size <= 0 || source->offset >= source->bytes.size()) return 0;
  const auto count =
      std::min<std::uint64_t>(static_cast<std::uint64_t>(size), source->bytes.size() - source->offset);
  std::memcpy(buffer, source->bytes.data() + source->offset, count);
  source->offset += count;
  return static_cast<tmsize_t>(count);
}

tmsize_t tiff_refuse_write(thandle_t, void*, tmsize_t) {
  return -1;
}

toff_t tiff_seek(thandle_t handle, toff_t offset, int whence) {
  auto* source = static_cast<TiffSource*>(handle);
  std::uint64_t base = 0;
  if (whence == SEEK_CUR) base = source->offset;
  if (whence == SEEK_END) base = source->bytes.size();
  source->offset = base + offset;
  return source->offset;
}

int tiff_close(thandle_t) {
  return 0;
}

toff_t tiff_size(thandle_t handle) {
  return static_cast<TiffSource*>(handle)->bytes.size();
}

int tiff_no_map(thandle_t, void**, toff_t*) {
  return 0;
}

void tiff_no_unmap(thandle_t, void*, toff_t) {}

int tiff_keep_error(TIFF*, void* user, const char*, const char* format, va_list arguments) {
  auto* source = static_cast<TiffSource*>(user);
  if (source->first_error.empty()) {
    char text[256];
    std::vsnprintf(text, sizeof text, format, arguments);
    source->first_error = text;
  }
  return 1;
}

int tiff_ignore_warning(TIFF*, void*, const char*, const char*, va_list) {
  return 1;
}

struct TiffClose {
  void operator()(TIFF* tiff) const { tiff_functions()->close(tiff); }
};
struct TiffOptionsFree {
  void operator()(TIFFOpenOptions* options) const { tiff_functions()->options_free(options); }
};

Error tiff_error(const TiffSource& source, std::string_view fallback) {
  return Error(source.first_error.empty() ? std::string(fallback) : source.first_error);
}

// libtiff's RGBA reader premultiplies; the canvases the QR reader draws on need straight alpha.
void unpremultiply(std::vector<std::uint8_t>& pixels) {
  for (std::size_t i = 0; i + 3 < pixels.size(); i += 4) {
    const unsigned alpha = pixels[i + 3];
    if (alpha == 0 || alpha == 255) continue;
    for (std::size_t c = 0; c < 3; ++c)
      pixels[i + c] = static_cast<std::uint8_t>(std::min(255u, (pixels[i + c] * 255u + alpha / 2) / alpha));
  }
}

Result<RgbaImage> decode_tiff(Span bytes) {
  TAVRELO_ASSIGN_OR_RETURN(const TiffFunctions f, tiff_functions());
  TiffSource source{bytes, 0, {}};
  std::unique_ptr<TIFFOpenOptions, TiffOptionsFree> options(f.options_alloc());
  if (!options) return Error("out of memory");
  f.options_set_error_handler(options.get(), tiff_keep_error, &source);
  f.options_set_warning_handler(options.get(), tiff_ignore_warning, &source);
  f.options_set_max_single_alloc(options.get(), static_cast<tmsize_t>(kMaxImportImagePixels * 4));
  std::unique_ptr<TIFF, TiffClose> tiff(f.client_open("image", "rm", &source, tiff_read, tiff_refuse_write,
                                                      tiff_seek, tiff_close, tiff_size, tiff_no_map,
                                                      tiff_no_unmap, options.get()));
  if (!tiff) return tiff_error(source, "unreadable TIFF");
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  if (f.get_field(tiff.get(), TIFFTAG_IMAGEWIDTH, &width) != 1 ||
      f.get_field(tiff.get(), TIFFTAG_IMAGELENGTH, &height) != 1)
    return tiff_error(source, "TIFF without image size");
  TAVRELO_TRY(check_pixel_count(width, height));
  char refusal[1024] = {};
  if (f.rgba_image_ok(tiff.get(), refusal) != 1) return Error(refusal);
  std::vector<std::uint32_t> raster(std::size_t{width} * height);
  if (f.read_rgba_image(tiff.get(), width, height, raster.data(), ORIENTATION_TOPLEFT, 0) != 1)
    return tiff_error(source, "TIFF decoding failed");
  RgbaImage image{width, height, std::vector<std::uint8_t>(raster.size() * 4)};
  for (std::size_t i = 0; i < raster.size(); ++i) {
    image.pixels[i * 4] = static_cast<std::uint8_t>(TIFFGetR(raster[i]));
    image.pixels[i * 4 + 1] = static_cast<std::uint8_t>(TIFFGetG(raster[i]));
    image.pixels[i * 4 + 2] = static_cast<std::uint8_t>(TIFFGetB(raster[i]));
    image.pixels[i * 4 + 3] = static_cast<std::uint8_t>(TIFFGetA(raster[i]));
  }
  unpremultiply(image.pixels);
  return image;
}

}  // namespace

Result<RgbaImage> decode_import_image(Span bytes) {
  if (bytes.size() > kMaxImportImageBytes) return Error(std::string(kImageTooLarge));
  switch (kind_of(bytes)) {
    case ImageKind::kPortable:
      return decode_portable(bytes);
    case ImageKind::kTiff:
      return decode_tiff(bytes);
    case ImageKind::kWebp:
      return decode_webp(bytes);
    case ImageKind::kUnknown:
      break;
  }
  return Error("unsupported image format (PNG, JPEG, GIF, TIFF or WebP expected)");
}

}  // namespace tavrelo::mfa
