#include "mfa/exchange/qr_image_decode.h"

#include "mfa/exchange/import_image.h"
#include "mfa/exchange/qr_reader.h"
#include "utils/base64.h"

namespace tavrelo::mfa {

namespace {

// Base64 longer than this holds more than kMaxImportImageBytes.
constexpr std::size_t kMaxImportBase64Length = (kMaxImportImageBytes + 2) / 3 * 4;

}  // namespace

Result<std::string> decode_qr_image(std::string_view base64_data) {
  if (const std::size_t comma = base64_data.find(','); comma != std::string_view::npos)
    base64_data.remove_prefix(comma + 1);
  if (base64_data.size() > kMaxImportBase64Length)
    return Error("Image load error: " + std::string(kImageTooLarge));
  auto bytes = base64_decode(base64_data);
  if (!bytes) return Error("Base64 decode error: " + bytes.error().message);
  auto image = decode_import_image(*bytes);
  if (!image) return Error("Image load error: " + image.error().message);
  if (auto text = read_qr_code(*image)) return std::move(*text);
  return Error("QR Code decode failed: NotFoundException");
}

}  // namespace tavrelo::mfa
