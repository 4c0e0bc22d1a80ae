#pragma once

#include <string>
#include <string_view>

#include "utils/result.h"

namespace tavrelo::mfa {

// The text of the first QR code in a base64 picture, bare or as a data URL (everything up to
// the first "," is dropped). Failures: "Base64 decode error: …", "Image load error: …" (also for
// pictures over the import caps: "Image load error: image too large") and
// "QR Code decode failed: NotFoundException".
Result<std::string> decode_qr_image(std::string_view base64_data);

}  // namespace tavrelo::mfa
