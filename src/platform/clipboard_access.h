#pragma once

#include <string>
#include <string_view>

#include "platform/clipboard.h"
#include "platform/types.h"
#include "utils/result.h"

// Text and images on the clipboard, one open attempt each: callers that must survive a
// clipboard held by another program retry themselves.
namespace tavrelo::platform {

// The Unicode text (UTF-8); fails when the clipboard cannot be opened or holds no text.
Result<std::string> read_clipboard_text(Clipboard& clipboard);
// The same from a session the caller holds open.
Result<std::string> read_session_text(ClipboardSession& session);
// Replaces the whole content with the text.
Status write_clipboard_text(Clipboard& clipboard, std::string_view text, WindowHandle owner = 0);
// Puts the text into a session the caller has opened and emptied.
Status put_clipboard_text(ClipboardSession& session, std::string_view text);

// The image as RGBA: from the version 5 bitmap, the plain bitmap, or the "PNG" format.
Result<RgbaImage> read_clipboard_image(Clipboard& clipboard);
Result<RgbaImage> read_session_image(Clipboard& clipboard, ClipboardSession& session);
// Replaces the whole content with the image, as "PNG" and as a version 5 bitmap.
Status write_clipboard_image(Clipboard& clipboard, const RgbaImage& image, WindowHandle owner = 0);
// Puts the image into a session the caller has opened and emptied, in the same two formats.
Status put_clipboard_image(Clipboard& clipboard, ClipboardSession& session, const RgbaImage& image);

}  // namespace tavrelo::platform
