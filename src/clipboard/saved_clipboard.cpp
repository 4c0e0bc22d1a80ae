#include "clipboard/saved_clipboard.h"

#include "clipboard/capture_flags.h"
#include "platform/clipboard_access.h"

namespace tavrelo::clipboard {

namespace {

constexpr std::chrono::milliseconds kRetryDelay{15};
constexpr int kRestoreAttempts = 3;

template <typename Write>
bool with_retry(platform::Clipboard& clipboard, KeySender& keys, int attempts, Write&& write) {
  for (int attempt = 0; attempt < attempts; ++attempt) {
    if (write().ok()) {
      note_own_write(clipboard);
      return true;
    }
    keys.wait(kRetryDelay);
  }
  return false;
}

}  // namespace

void note_own_write(platform::Clipboard& clipboard) {
  note_own_clipboard_write(clipboard.sequence_number());
}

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
  return with_retry(clipboard, keys, attempts,
                    [&] { return platform::write_clipboard_text(clipboard, text); });
}

bool write_image_with_retry(platform::Clipboard& clipboard, KeySender& keys, const platform::RgbaImage& image,
                            int attempts) {
  return with_retry(clipboard, keys, attempts,
                    [&] { return platform::write_clipboard_image(clipboard, image); });
}

void restore_image_or_text(platform::Clipboard& clipboard, KeySender& keys, const SavedClipboard& saved) {
  if (saved.image) {
    (void)write_image_with_retry(clipboard, keys, *saved.image, kRestoreAttempts);
  } else if (saved.text) {
    (void)write_text_with_retry(clipboard, keys, *saved.text, kRestoreAttempts);
  }
}

}  // namespace tavrelo::clipboard
