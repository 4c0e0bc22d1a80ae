#pragma once

#include <string_view>

#include "utils/clock.h"
#include "utils/result.h"

namespace tavrelo::telegram {

// Sends a clipboard text to the linked chat as an HTML message. Fails with the link's texts
// (see read_send_link), "Network error: …" or "Telegram API error: <status> - <body>"; the bot
// token never appears in them.
Status send_telegram_text(std::string_view text, const Clock& clock);

// Sends standard padded base64 image bytes as a photo, unchanged. Fails as a text send does, with
// the decoder's text, or with "Image exceeds 10MB limit" before any request.
Status send_telegram_image(std::string_view image_base64, const Clock& clock);

}  // namespace tavrelo::telegram
