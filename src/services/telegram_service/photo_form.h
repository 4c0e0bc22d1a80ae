#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "utils/result.h"

namespace tavrelo::telegram {

// The largest decoded image a send takes: 10 MiB.
inline constexpr std::size_t kMaxImageBytes = 10 * 1024 * 1024;

// A sendPhoto body: the chat id, then the bytes as "image.png" of type image/png, unchanged.
struct PhotoForm {
  std::string content_type;  // multipart/form-data with its boundary
  std::string body;
};

// Decodes standard padded base64 and forms the body. Fails with the decoder's text, or with
// "Image exceeds 10MB limit".
Result<PhotoForm> photo_form_from_base64(std::int64_t chat_id, std::string_view image_base64);

}  // namespace tavrelo::telegram
