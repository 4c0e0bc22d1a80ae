#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/clipboard.h"
#include "platform/types.h"

namespace tavrelo::clipboard {

// What the history records of one clipboard content, read in one session together with the
// sequence number the content had: either when a change is handled, or right before one of the
// program's writes replaces a copy the history has not taken yet.
struct ClipboardSnapshot {
  std::uint32_t sequence = 0;
  platform::WindowHandle owner = 0;
  std::optional<std::string> text;           // present only when not empty
  std::optional<std::string> html;           // the "HTML Format" fragment, read only beside text
  std::optional<platform::RgbaImage> image;  // read only without text
};

// Reads the content of the clipboard that `session` holds open.
ClipboardSnapshot read_clipboard_snapshot(platform::Clipboard& clipboard,
                                          platform::ClipboardSession& session);

}  // namespace tavrelo::clipboard
