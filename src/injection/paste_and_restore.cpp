#include "injection/paste_and_restore.h"

#include <utility>

namespace tavrelo::clipboard {

namespace vk = platform::vk;

OwnPaste::OwnPaste(InjectionContext& context, ClipboardFill content, Keep keep)
    : context_(context),
      turn_(context.paste_turn),
      restore_hold_(context.restore),
      content_(std::move(content)),
      keep_(keep),
      chord_(foreground_paste_chord(context)) {
  kept_ = keep_ == Keep::text ? context_.keep_text() : context_.keep_text_and_image();
}

bool OwnPaste::write() {
  const OwnWrite write = write_own_content(context_.clipboard, content_);
  if (!write.written()) return false;
  written_ = write.sequence;
  return true;
}

bool OwnPaste::holds_own_content() {
  return written_ && context_.clipboard.sequence_number() == *written_;
}

SavedClipboard OwnPaste::read_current() {
  if (keep_ == Keep::text) return SavedClipboard{read_text_or_none(context_.clipboard), std::nullopt};
  return save_text_and_image(context_.clipboard);
}

bool OwnPaste::send_paste_keys(std::chrono::milliseconds step) {
  KeySender& keys = context_.keys;
  keys.send_key_down(vk::kLeftControl);
  keys.pace(step);
  // Another program's copy in the meantime is newer than what we kept: that is what the user
  // expects on the clipboard afterwards.
  for (int rewrite = 0; !holds_own_content(); ++rewrite) {
    if (rewrite == kRewrites) {
      keys.send_key_up(vk::kLeftControl);
      return false;
    }
    kept_ = read_current();
    written_.reset();
    (void)write();
  }
  keys.send_key_down(vk::letter('V'));
  keys.pace(step);
  keys.send_key_up(vk::letter('V'));
  keys.pace(step);
  keys.send_key_up(vk::kLeftControl);
  // An application reads the selection after it handled the chord, while it goes on taking keys.
  (void)context_.clipboard.wait_until_read(*written_, kReadWait);
  return true;
}

void OwnPaste::restore_later() {
  if (written_) context_.restore_later(std::move(kept_), *written_);
}

bool paste_and_restore(OwnPaste& paste, KeySender& keys, std::chrono::milliseconds settle,
                       std::chrono::milliseconds key_step) {
  keys.wait(settle);
  const auto released = keys.release_held_modifiers();
  const bool pasted = paste.send_paste_keys(key_step);
  keys.press_keys_down(released);
  if (pasted) paste.restore_later();
  return pasted;
}

}  // namespace tavrelo::clipboard
