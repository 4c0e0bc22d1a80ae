#include "ollama/model_image.h"

#include "platform/image_codec.h"
#include "platform/image_scaling.h"
#include "utils/base64.h"

namespace tavrelo::ollama {

namespace {

std::string_view strip_leading(std::string_view text, std::string_view prefix) {
  while (text.starts_with(prefix)) text.remove_prefix(prefix.size());
  return text;
}

}  // namespace

Result<std::string> prepare_image_for_model(std::string_view image) {
  // PNG prefixes first: a JPEG prefix followed by a PNG one keeps the PNG one (and fails below).
  image = strip_leading(strip_leading(image, "data:image/png;base64,"), "data:image/jpeg;base64,");
  TAVRELO_ASSIGN_OR_RETURN(const auto bytes, base64_decode(image));
  TAVRELO_ASSIGN_OR_RETURN(auto decoded, platform::decode_image(bytes));
  TAVRELO_ASSIGN_OR_RETURN(const auto fitted, platform::fit_within(std::move(decoded), kModelImageMaxSide));
  TAVRELO_ASSIGN_OR_RETURN(const auto jpeg, platform::encode_jpeg(fitted, kModelImageJpegQuality));
  return base64_encode(jpeg);
}

}  // namespace tavrelo::ollama
