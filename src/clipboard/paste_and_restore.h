#pragma once

#include <chrono>

#include "clipboard/injection_context.h"
#include "clipboard/saved_clipboard.h"

namespace tavrelo::clipboard {

// Empties the clipboard and puts `data` on it in `format`; false when the clipboard could not be
// opened. A failed empty or set goes unreported.
bool put_only_format(platform::Clipboard& clipboard, platform::ClipboardFormat format, platform::Bytes data);

// The tail every paste injection shares once its content is on the clipboard: marks the write as
// the program's own, waits `settle`, pastes with the user's held modifiers lifted (`key_step`
// between the chord's key events) and pressed again, then leaves putting `saved` back to the
// deferred restore.
void paste_and_restore(InjectionContext& context, SavedClipboard saved, std::chrono::milliseconds settle,
                       std::chrono::milliseconds key_step);

}  // namespace tavrelo::clipboard
