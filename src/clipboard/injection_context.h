#pragma once

#include <chrono>

#include "clipboard/key_sender.h"
#include "platform/clipboard.h"
#include "platform/known_folders.h"
#include "platform/text_automation.h"
#include "services/foreground/foreground_apps.h"

namespace tavrelo::clipboard {

// What the paste injectors work with.
struct InjectionContext {
  platform::Clipboard& clipboard;
  platform::TextAutomation& automation;
  platform::KnownFolders& folders;
  KeySender& keys;
  services::ForegroundApps& foreground;

  // Between the paste chord and putting the previous content back (`clipboard_restore_delay`).
  std::chrono::milliseconds restore_delay() const;
};

}  // namespace tavrelo::clipboard
