#include "clipboard/paste_and_restore.h"

#include <utility>

namespace tavrelo::clipboard {

bool put_only_format(platform::Clipboard& clipboard, platform::ClipboardFormat format, platform::Bytes data) {
  auto session = clipboard.open(0);
  if (!session.ok()) return false;
  (void)(*session)->empty();
  (void)(*session)->set(format, std::move(data));
  (*session)->close();
  return true;
}

void paste_and_restore(InjectionContext& context, SavedClipboard saved, std::chrono::milliseconds settle,
                       std::chrono::milliseconds key_step) {
  KeySender& keys = context.keys;
  note_own_write(context.clipboard);
  const std::uint32_t pasted = context.clipboard.sequence_number();
  keys.wait(settle);
  const auto released = keys.release_held_modifiers();
  keys.send_paste_keys(key_step);
  keys.press_keys_down(released);
  context.restore_later(std::move(saved), pasted);
}

}  // namespace tavrelo::clipboard
