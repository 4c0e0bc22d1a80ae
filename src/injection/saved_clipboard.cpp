#include "injection/saved_clipboard.h"

#include "clipboard/capture/own_write.h"
#include "platform/clipboard_access.h"

namespace tavrelo::clipboard {

namespace {

constexpr std::chrono::milliseconds kRetryDelay{15};
constexpr int kRestoreAttempts = 3;

// Up to `attempts` writes, 15 ms after each one that found the clipboard busy.
OwnWrite write_with_retry(platform::Clipboard& clipboard, KeySender& keys, const ClipboardFill& fill,
                          int attempts, std::optional<std::uint32_t> only_at = std::nullopt) {
  OwnWrite write;
  for (int attempt = 0; attempt < attempts; ++attempt) {
    write = write_own_content(clipboard, fill, only_at);
    if (write.outcome != OwnWrite::Outcome::busy) return write;
    keys.wait(kRetryDelay);
  }
  return write;
}

}  // namespace

std::optional<std::string> read_text_or_none(platform::Clipboard& clipboard) {
  auto text = platform::read_clipboard_text(clipboard);
  if (!text.ok()) return std::nullopt;
  return std::move(text).value();
}

SavedClipboard save_text_and_image(platform::Clipboard& clipboard) {
  SavedClipboard saved;
  saved.text = read_text_or_none(clipboard);
  if (auto image = platform::read_clipboard_image(clipboard); image.ok())
    saved.image = std::move(image).value();
  return saved;
}

bool write_text_with_retry(platform::Clipboard& clipboard, KeySender& keys, std::string_view text,
                           int attempts) {
  return write_with_retry(clipboard, keys, text_fill(std::string(text)), attempts).written();
}

bool write_image_with_retry(platform::Clipboard& clipboard, KeySender& keys, const platform::RgbaImage& image,
                            int attempts) {
  return write_with_retry(clipboard, keys, image_fill(clipboard, image), attempts).written();
}

void restore_image_or_text(platform::Clipboard& clipboard, KeySender& keys, const SavedClipboard& saved,
                           std::optional<std::uint32_t> only_at) {
  if (saved.image) {
    (void)write_with_retry(clipboard, keys, image_fill(clipboard, *saved.image), kRestoreAttempts, only_at);
  } else if (saved.text) {
    (void)write_with_retry(clipboard, keys, text_fill(*saved.text), kRestoreAttempts, only_at);
  }
}

}  // namespace tavrelo::clipboard
