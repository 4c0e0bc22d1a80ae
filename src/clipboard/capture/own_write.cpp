#include "clipboard/capture/own_write.h"

#include <utility>

#include "clipboard/capture/capture_flags.h"
#include "clipboard/capture/taken_changes.h"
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

namespace {

// `may_replace` decides on the sequence number the clipboard has once it is held.
OwnWrite write_if(platform::Clipboard& clipboard, const ClipboardFill& fill,
                  const std::function<bool(std::uint32_t)>& may_replace) {
  auto session = clipboard.open(0);
  if (!session.ok()) return {.error = session.error_text()};
  // Held from here to the close: the number moves only by this session's change.
  const std::uint32_t before = clipboard.sequence_number();
  if (!may_replace(before)) return {OwnWrite::Outcome::changed};
  keep_copy_before_replacing(clipboard, **session);
  Status put = (*session)->empty();
  const bool emptied = put.ok();
  if (emptied) put = fill(**session);
  const bool filled = put.ok();
  // The interface grows the number by one per change, published by the close: known as ours
  // before any listener hears of it. A half-done write is still ours for the history, but not
  // worth pasting.
  const std::uint32_t sequence = before + 1;
  if (emptied) note_own_clipboard_write(sequence);
  (*session)->close();
  if (!filled) return {.error = put.error_text()};
  return {OwnWrite::Outcome::written, sequence};
}

}  // namespace

OwnWrite write_own_content(platform::Clipboard& clipboard, const ClipboardFill& fill,
                           std::optional<std::uint32_t> only_at) {
  return write_if(clipboard, fill,
                  [only_at](std::uint32_t before) { return !only_at || before == *only_at; });
}

OwnWrite write_own_content_unless_copied_since(platform::Clipboard& clipboard, const ClipboardFill& fill,
                                               std::uint32_t since) {
  return write_if(clipboard, fill, [since](std::uint32_t before) {
    // Every change since then must be one of ours. Past what the record keeps (an expansion of
    // many pastes), the newest one must.
    const std::uint32_t changes = before - since;
    if (changes > kRememberedOwnWrites) return is_own_clipboard_write(before);
    for (std::uint32_t step = 1; step <= changes; ++step)
      if (!is_own_clipboard_write(since + step)) return false;
    return true;
  });
}

}  // namespace tavrelo::clipboard
