#pragma once

#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>

#include "clipboard/capture/own_write.h"
#include "injection/injection_context.h"
#include "injection/paste_chord.h"
#include "injection/saved_clipboard.h"

namespace tavrelo::clipboard {

// One paste injection's hold on the clipboard, from keeping the user's content to handing it to
// the deferred restore. The paste chord only ever pastes this paste's own content: right before
// V the clipboard must still be at the sequence number of our write. Pastes of one injector
// take turns, or one paste's write would look like a foreign owner's to the other.
class OwnPaste {
 public:
  enum class Keep { text, text_and_image };
  // A paste whose content keeps being replaced gives up after this many writes of its own.
  static constexpr int kRewrites = 3;
  // How long the chord waits for the application to read our content, where the desktop tells.
  // Keys held meanwhile go on after it: sent before the application has asked for the content,
  // they would be typed ahead of the paste by one that takes keys while it waits for the content
  // (Tk). A busy machine's application can take over a second to come to the chord.
  static constexpr std::chrono::milliseconds kReadWait{3000};

  // Waits for its turn, then keeps the user's content and picks the chord of the application in
  // front. A restore still pending from an earlier paste waits until this one is through.
  OwnPaste(InjectionContext& context, ClipboardFill content, Keep keep);

  // Where the application in front takes no paste chord, its text is typed instead.
  bool types_instead() const { return chord_ == PasteChord::typed; }
  // One attempt at putting the content on the clipboard.
  bool write();
  // Left Ctrl down, V down, V up, left Ctrl up, `step` apart. Right before V: when another
  // program has replaced our content since, its content becomes the one to put back and ours is
  // written again (at most kRewrites times). False when ours could not be put back in place:
  // left Ctrl goes up and V is never sent. After the chord, waits (at most kReadWait) until the
  // application has read the content, so that keys sent afterwards land after the paste.
  bool send_paste_keys(std::chrono::milliseconds step);
  // The kept content goes back after the restore delay, unless the clipboard has changed from
  // our paste by then.
  void restore_later();

 private:
  bool holds_own_content();
  SavedClipboard read_current();

  InjectionContext& context_;
  std::unique_lock<std::mutex> turn_;
  DeferredRestore::Hold restore_hold_;
  ClipboardFill content_;
  Keep keep_;
  PasteChord chord_;
  SavedClipboard kept_;
  std::optional<std::uint32_t> written_;
};

// The tail the HTML and file pastes share once their content is on the clipboard: waits
// `settle`, pastes with the user's held modifiers lifted (`key_step` between the chord's key
// events) and pressed again, then leaves putting the user's content back to the deferred
// restore. False when the chord was not sent (see OwnPaste::send_paste_keys).
bool paste_and_restore(OwnPaste& paste, KeySender& keys, std::chrono::milliseconds settle,
                       std::chrono::milliseconds key_step);

}  // namespace tavrelo::clipboard
