#pragma once

#include <chrono>
#include <cstdint>
#include <mutex>

#include "injection/deferred_restore.h"
#include "injection/key_sender.h"
#include "platform/clipboard.h"
#include "platform/known_folders.h"
#include "platform/path_texts.h"
#include "platform/text_automation.h"
#include "platform/window_manager.h"

namespace tavrelo::clipboard {

// What the paste injectors work with.
struct InjectionContext {
  platform::Clipboard& clipboard;
  platform::TextAutomation& automation;
  platform::KnownFolders& folders;
  KeySender& keys;
  // Asked whether the application in front is a terminal.
  platform::WindowManager& windows;
  DeferredRestore& restore;
  // How the desktop writes a file path that is typed or dropped.
  const platform::PathTexts& paths;
  // Held by one paste at a time (see OwnPaste).
  std::mutex paste_turn{};

  // Between the paste chord and putting the previous content back (`clipboard_restore_delay`).
  std::chrono::milliseconds restore_delay() const;

  // The user's clipboard content a paste must put back: the text alone, or the text and the image.
  SavedClipboard keep_text();
  SavedClipboard keep_text_and_image();
  // After the paste chord: the kept content goes back after the restore delay, unless the
  // clipboard has changed from the pasted content by then.
  void restore_later(SavedClipboard kept, std::uint32_t pasted);
};

}  // namespace tavrelo::clipboard
