#include "clipboard/capture/clipboard_text_reader.h"

#include "platform/clipboard_access.h"

namespace tavrelo::clipboard {

Result<std::string> read_clipboard_text(platform::Clipboard& clipboard) {
  auto text = platform::read_clipboard_text(clipboard);
  if (!text) return Error("Failed to get text from clipboard: " + text.error_text());
  return text;
}

}  // namespace tavrelo::clipboard
