#pragma once

#include <cstdint>
#include <string_view>

#include "clipboard/capture/own_write.h"
#include "platform/clipboard.h"
#include "utils/threads/runtime.h"

namespace tavrelo::clipboard {

// Puts the text on the clipboard without the history recording it: the self-write flag is up
// around the write (and for 30 ms after it) and the change's sequence
// number is remembered as the program's own. An empty text writes nothing (busy). The flag is
// lowered by a task on `runtime`.
OwnWrite set_clipboard_text_silently(platform::Clipboard& clipboard, std::string_view text,
                                     runtime::Runtime& runtime = runtime::process_runtime());

// Leaves the empty text on the clipboard the same way, unless it has moved on from the sequence
// number `only_at`.
OwnWrite clear_clipboard_text_silently(platform::Clipboard& clipboard, std::uint32_t only_at,
                                       runtime::Runtime& runtime = runtime::process_runtime());

// An expansion's text left on the clipboard the same way, unless another program has copied
// since the clipboard was at `since` (taken when the expansion began): the user's newer copy stays.
void leave_text_on_clipboard(platform::Clipboard& clipboard, std::string_view text, std::uint32_t since,
                             runtime::Runtime& runtime = runtime::process_runtime());

}  // namespace tavrelo::clipboard
