#pragma once

#include <functional>
#include <string_view>

#include "host/desktop/global_shortcuts.h"
#include "mfa/generator/password_clipboard.h"
#include "mfa/generator/password_generator.h"
#include "platform/clipboard.h"
#include "services/magic_menu/insertion_target.h"
#include "setup/shortcuts/global_shortcut_preferences.h"
#include "utils/result.h"
#include "utils/threads/runtime.h"
#include "utils/threads/task_gate.h"

// The password generator's global shortcut: a fresh random password is typed into the
// application in front and left on the clipboard for a short while.
namespace tavrelo::setup {

inline constexpr std::string_view kPasswordNotificationTitle = "Password Generated & Injected";

// From the "password_gen_*" preferences: length 8 to 64 (16 when missing or not an unsigned
// decimal number), each character group on unless stored as exactly "false", all groups when
// every one is off.
mfa::PasswordGeneratorOptions password_options_from_preferences(const PreferenceReader& read);

struct PasswordShortcutTargets {
  PreferenceReader read_preference;
  platform::Clipboard& clipboard;
  // Into the application in front (the standard injector).
  std::function<Status(std::string_view text)> inject_text;
  magic_menu::Notify notify;
};

class PasswordShortcut {
 public:
  // The work and the clipboard's clear run on `runtime`, which must outlive this object.
  PasswordShortcut(PasswordShortcutTargets targets, runtime::Runtime& runtime);
  // Waits for a generation under way; a password still on the clipboard is cleared now.
  ~PasswordShortcut();
  PasswordShortcut(const PasswordShortcut&) = delete;
  PasswordShortcut& operator=(const PasswordShortcut&) = delete;

  // A press runs `generate_password_from_shortcut` on the runtime.
  host::GlobalShortcuts::Handler handler();
  // Generates, puts the password on the clipboard, types it and tells the user; a failure is
  // logged and ends it. The password itself is never logged.
  void generate_password_from_shortcut();

 private:
  PasswordShortcutTargets targets_;
  runtime::Runtime& runtime_;
  mfa::PasswordClipboard clipboard_;
  TaskGate presses_;
  TaskGate work_;
};

}  // namespace tavrelo::setup
