#include "clipboard/paste_and_restore.h"

namespace tavrelo::clipboard {

void paste_and_restore(InjectionContext& context, const SavedClipboard& saved,
                       std::chrono::milliseconds settle, std::chrono::milliseconds key_step) {
  KeySender& keys = context.keys;
  note_own_write(context.clipboard);
  keys.wait(settle);
  const auto released = keys.release_held_modifiers();
  keys.send_paste_keys(key_step);
  keys.press_keys_down(released);
  keys.wait(context.restore_delay());
  restore_image_or_text(context.clipboard, keys, saved);
}

}  // namespace tavrelo::clipboard
