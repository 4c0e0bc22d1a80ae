#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "utils/clock.h"
#include "utils/result.h"
#include "utils/threads/runtime.h"

namespace tavrelo::telegram {

// The largest photo taken from the chat: 20 MiB, the most the Bot API hands out.
inline constexpr std::size_t kMaxPhotoBytes = 20 * 1024 * 1024;

// Looks the file up and downloads it through a freshly signed client. Only a 2xx body of PNG,
// JPEG, GIF or WebP data of at most kMaxPhotoBytes is taken; an error page is not an image.
Result<std::string> fetch_telegram_photo(std::string_view token, std::string_view file_id, const Clock& clock,
                                         const runtime::AbortHandle& abort);

// Whether the bytes start like a PNG, JPEG, GIF or WebP file.
bool has_image_signature(std::string_view bytes);

}  // namespace tavrelo::telegram
