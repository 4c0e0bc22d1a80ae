#include "clipboard/own_write.h"

#include <utility>

#include "clipboard/capture_flags.h"
#include "platform/clipboard_access.h"

namespace tavrelo::clipboard {

ClipboardFill text_fill(std::string text) {
  return [text = std::move(text)](platform::ClipboardSession& session) {
    return platform::put_clipboard_text(session, text);
  };
}

ClipboardFill image_fill(platform::Clipboard& clipboard, platform::RgbaImage image) {
  return [&clipboard, image = std::move(image)](platform::ClipboardSession& session) {
    return platform::put_clipboard_image(clipboard, session, image);
  };
}

ClipboardFill format_fill(platform::ClipboardFormat format, platform::Bytes data) {
  return [format, data = std::move(data)](platform::ClipboardSession& session) {
    return session.set(format, data);
  };
}

OwnWrite write_own_content(platform::Clipboard& clipboard, const ClipboardFill& fill,
                           std::optional<std::uint32_t> only_at) {
  auto session = clipboard.open(0);
  if (!session.ok()) return {};
  // Held from here to the close: the number moves only by this session's change.
  const std::uint32_t before = clipboard.sequence_number();
  if (only_at && before != *only_at) return {OwnWrite::Outcome::changed};
  const bool emptied = (*session)->empty().ok();
  const bool filled = emptied && fill(**session).ok();
  (*session)->close();
  if (!emptied) return {};
  // The interface grows the number by one per change. A half-done write is still ours for the
  // history, but not worth pasting.
  const std::uint32_t sequence = before + 1;
  note_own_clipboard_write(sequence);
  if (!filled) return {};
  return {OwnWrite::Outcome::written, sequence};
}

}  // namespace tavrelo::clipboard
