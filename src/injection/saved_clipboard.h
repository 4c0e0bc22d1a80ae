#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "injection/key_sender.h"
#include "platform/clipboard.h"
#include "platform/types.h"

namespace tavrelo::clipboard {

// The user's clipboard content as an injection found it: its text and its image, each none when
// absent or unreadable.
struct SavedClipboard {
  std::optional<std::string> text;
  std::optional<platform::RgbaImage> image;
};

std::optional<std::string> read_text_or_none(platform::Clipboard& clipboard);
SavedClipboard save_text_and_image(platform::Clipboard& clipboard);

// Up to `attempts` writes, 15 ms after each failure; true once one succeeded.
bool write_text_with_retry(platform::Clipboard& clipboard, KeySender& keys, std::string_view text,
                           int attempts);
bool write_image_with_retry(platform::Clipboard& clipboard, KeySender& keys, const platform::RgbaImage& image,
                            int attempts);

// Puts the saved image back, else the saved text (3 attempts); nothing when neither was saved.
// A final failure leaves the pasted content on the clipboard. With `only_at`, only while the
// clipboard is still at that sequence number when held for the write: a change another program
// makes up to that moment is kept.
void restore_image_or_text(platform::Clipboard& clipboard, KeySender& keys, const SavedClipboard& saved,
                           std::optional<std::uint32_t> only_at = std::nullopt);

}  // namespace tavrelo::clipboard
