#include "clipboard/silent_write.h"

#include <chrono>

#include "clipboard/capture_flags.h"
#include "clipboard/own_write.h"
#include "utils/runtime.h"

namespace tavrelo::clipboard {

namespace {
constexpr std::chrono::milliseconds kSelfWriteHold{30};
}  // namespace

void set_clipboard_text_silently(platform::Clipboard& clipboard, std::string_view text,
                                 runtime::Runtime& runtime) {
  if (text.empty()) return;
  clipboard_self_write().store(true);
  (void)write_own_content(clipboard, text_fill(std::string(text)));
  const auto lowering =
      runtime.delay(kSelfWriteHold, [](const runtime::AbortHandle&) { clipboard_self_write().store(false); });
  // A runtime that is shutting down takes no task: the flag must not stay up for good.
  if (lowering.aborted()) clipboard_self_write().store(false);
}

}  // namespace tavrelo::clipboard
