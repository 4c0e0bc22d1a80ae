#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "utils/result.h"

namespace tavrelo::ollama {

inline constexpr std::uint32_t kModelImageMaxSide = 1024;
inline constexpr int kModelImageJpegQuality = 75;

// An image for a vision request: `image` is standard base64 of any decodable format, optionally
// behind "data:image/png;base64," and/or "data:image/jpeg;base64," prefixes. The result is the
// standard base64 of a JPEG (quality 75) fitting 1024 × 1024 with the aspect ratio kept; smaller
// images keep their size. Errors: the base64 decoder's, the image decoder's or the encoder's text.
Result<std::string> prepare_image_for_model(std::string_view image);

}  // namespace tavrelo::ollama
