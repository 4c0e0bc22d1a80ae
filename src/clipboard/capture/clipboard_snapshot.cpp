#include "clipboard/capture/clipboard_snapshot.h"

#include "clipboard/capture/clipboard_reading.h"
#include "platform/clipboard_access.h"
#include "platform/clipboard_formats.h"

namespace tavrelo::clipboard {

namespace {

std::optional<std::string> html_fragment(platform::Clipboard& clipboard,
                                         platform::ClipboardSession& session) {
  auto format = clipboard.register_format(platform::clipboard_format::kHtmlName);
  if (!format) return std::nullopt;
  auto data = session.get(*format);
  if (!data || data->empty()) return std::nullopt;
  return parse_html_fragment(*data);
}

}  // namespace

ClipboardSnapshot read_clipboard_snapshot(platform::Clipboard& clipboard,
                                          platform::ClipboardSession& session) {
  ClipboardSnapshot snapshot;
  // Held open, the clipboard changes only through this session.
  snapshot.sequence = clipboard.sequence_number();
  snapshot.owner = clipboard.owner();
  if (auto text = platform::read_session_text(session); text.ok() && !text->empty()) {
    snapshot.text = std::move(text).value();
    snapshot.html = html_fragment(clipboard, session);
  } else if (auto image = platform::read_session_image(clipboard, session); image.ok()) {
    snapshot.image = std::move(image).value();
  }
  return snapshot;
}

}  // namespace tavrelo::clipboard
