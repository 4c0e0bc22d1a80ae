#pragma once

#include <string>

#include "platform/clipboard.h"
#include "utils/result.h"

namespace tavrelo::clipboard {

// The clipboard's current Unicode text; "Failed to get text from clipboard: " and the platform's
// error otherwise (also when it holds only an image).
Result<std::string> read_clipboard_text(platform::Clipboard& clipboard);

}  // namespace tavrelo::clipboard
