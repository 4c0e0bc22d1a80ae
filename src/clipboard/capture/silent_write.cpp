#include "clipboard/capture/silent_write.h"

#include <chrono>

#include "clipboard/capture/capture_flags.h"
#include "clipboard/capture/own_write.h"

namespace tavrelo::clipboard {

namespace {

constexpr std::chrono::milliseconds kSelfWriteHold{30};

// Raises the self-write flag around `write` and lowers it 30 ms later.
template <typename Write>
void write_silently(runtime::Runtime& runtime, Write write) {
  clipboard_self_write().store(true);
  write();
  const auto lowering =
      runtime.delay(kSelfWriteHold, [](const runtime::AbortHandle&) { clipboard_self_write().store(false); });
  // A runtime that is shutting down takes no task: the flag must not stay up for good.
  if (lowering.aborted()) clipboard_self_write().store(false);
}

}  // namespace

OwnWrite set_clipboard_text_silently(platform::Clipboard& clipboard, std::string_view text,
                                     runtime::Runtime& runtime) {
  if (text.empty()) return {};
  OwnWrite written;
  write_silently(runtime, [&] { written = write_own_content(clipboard, text_fill(std::string(text))); });
  return written;
}

OwnWrite clear_clipboard_text_silently(platform::Clipboard& clipboard, std::uint32_t only_at,
                                       runtime::Runtime& runtime) {
  OwnWrite cleared;
  write_silently(runtime, [&] { cleared = write_own_content(clipboard, text_fill(""), only_at); });
  return cleared;
}

void leave_text_on_clipboard(platform::Clipboard& clipboard, std::string_view text, std::uint32_t since,
                             runtime::Runtime& runtime) {
  if (text.empty()) return;
  write_silently(runtime, [&] {
    (void)write_own_content_unless_copied_since(clipboard, text_fill(std::string(text)), since);
  });
}

}  // namespace tavrelo::clipboard
