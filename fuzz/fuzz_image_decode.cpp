// Pictures from the clipboard, a peer or a page: decoding stays within the size limits, and any
// decoded picture scales to a model's side without failing.
#include <cstddef>
#include <cstdint>
#include <span>

#include "fuzz/fuzz_check.h"
#include "platform/image_codec.h"
#include "platform/image_scaling.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tavrelo::platform;
  auto decoded = decode_image(std::span(data, size));
  if (!decoded.ok()) return 0;
  const std::uint64_t width = decoded->width;
  const std::uint64_t height = decoded->height;
  FUZZ_CHECK(width >= 1 && height >= 1);
  FUZZ_CHECK(width <= kMaxImageSide && height <= kMaxImageSide && width * height <= kMaxImagePixels);
  FUZZ_CHECK(decoded->pixels.size() == width * height * 4);
  auto fitted = fit_within(std::move(*decoded), 1024);
  FUZZ_CHECK(fitted.ok());
  FUZZ_CHECK(fitted->width >= 1 && fitted->width <= 1024 && fitted->height >= 1 && fitted->height <= 1024);
  return 0;
}
