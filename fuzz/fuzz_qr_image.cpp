// Pictures the user drops or pastes to import an authenticator code: the import's decoders (TIFF
// and WebP here; PNG, JPEG and GIF go through the decoder fuzz_image_decode covers) keep to the
// import's caps, and the QR reader takes any picture they give. An input starting "data:" is the
// page's base64 text instead, whose failures carry one of the three known prefixes.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "mfa/exchange/import_image.h"
#include "mfa/exchange/qr_image_decode.h"
#include "mfa/exchange/qr_reader.h"

namespace {

// Larger pictures are decoded and checked but not scanned, so that one input stays fast.
constexpr std::uint64_t kLargestScannedPixels = 1 << 20;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tavrelo;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (text.starts_with("data:")) {
    const auto decoded = mfa::decode_qr_image(text);
    if (!decoded.ok()) {
      const std::string error = decoded.error_text();
      FUZZ_CHECK(error.starts_with("Base64 decode error: ") || error.starts_with("Image load error: ") ||
                 error == "QR Code decode failed: NotFoundException");
    }
    return 0;
  }
  auto image = mfa::decode_import_image(std::span(data, size));
  if (!image.ok()) return 0;
  const std::uint64_t width = image->width;
  const std::uint64_t height = image->height;
  FUZZ_CHECK(width >= 1 && height >= 1 && width * height <= mfa::kMaxImportImagePixels);
  FUZZ_CHECK(image->pixels.size() == width * height * 4);
  if (width * height <= kLargestScannedPixels) (void)mfa::read_qr_code(*image);
  return 0;
}
