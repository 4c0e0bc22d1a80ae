#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "host/desktop/global_shortcuts.h"
#include "platform/clipboard.h"
#include "services/magic_menu/insertion_target.h"
#include "setup/shortcuts/global_shortcut_failures.h"
#include "setup/shortcuts/global_shortcut_preferences.h"
#include "setup/shortcuts/global_shortcut_speech.h"
#include "setup/shortcuts/menu_shortcuts.h"
#include "setup/shortcuts/password_shortcut.h"
#include "setup/shortcuts/snippet_hotkeys.h"
#include "snippet_engine/types/snippet.h"
#include "trigger/substitution_request.h"
#include "utils/result.h"
#include "utils/threads/runtime.h"
#include "utils/threads/task_gate.h"

// Every system-wide key combination of the program, registered from the user's choices: the
// menus, smart shorthand, the paste queue, the password generator, the clipboard search, the
// bypass, each snippet's hotkey and the speech shortcuts.
namespace tavrelo::setup {

// What the shortcuts reach outside the window side; each one left empty is the program's own.
struct GlobalShortcutServices {
  PreferenceReader read_preference;                                       // the preference store
  std::function<Result<std::vector<snippets::Snippet>>()> list_snippets;  // the snippet store
  // The typing system's substitution engine.
  std::function<void(const trigger::SubstitutionRequest& request)> run_substitution;
  std::function<Status(std::string_view text)> inject_text;  // the standard injector
  std::function<void()> play_insert_sound;                   // the feedback sounds
  std::function<void()> play_toggle_sound;
  // The purge of expired speech history and recordings, given the retention period in force.
  std::function<void(std::string_view retention_period)> purge_speech_data;
};

struct GlobalShortcutParts {
  host::GlobalShortcuts& shortcuts;
  MenuShortcuts& menus;
  platform::Clipboard& clipboard;
  runtime::Runtime& runtime;
  std::function<void()> remember_previous_foreground;
  magic_menu::Notify notify;
  std::function<void()> prewarm_startup_menu_windows;
  GlobalShortcutServices services;
  // Every press and release of the dictation, translation and ask-anything shortcuts.
  SpeechShortcutHandler speech_shortcut = {};
  // Every press of the read-aloud shortcut.
  ReadAloudShortcutHandler read_aloud_shortcut = {};
};

struct SwitchedShortcutRow;

// While it lives, the snippet library's hook and the refresh command re-register through it.
// Every registration and re-registration runs alone.
class GlobalShortcutRegistration {
 public:
  explicit GlobalShortcutRegistration(GlobalShortcutParts parts);
  // Waits for a re-registration under way, then drops every shortcut of the program.
  ~GlobalShortcutRegistration();
  GlobalShortcutRegistration(const GlobalShortcutRegistration&) = delete;
  GlobalShortcutRegistration& operator=(const GlobalShortcutRegistration&) = delete;

  // Registers the table in order, then builds the magic menu in advance. Never fails as a whole:
  // the failures that reach the caller, "{key}='{text}' failed: {error}", in registration order.
  std::vector<std::string> register_global_shortcuts();
  // Drops every shortcut of the program, so that removed hotkeys and changed preferences take
  // effect, and registers the table again; failures are logged as a warning.
  void reregister_global_shortcuts();

 private:
  std::vector<std::string> register_table();
  // A press pastes the next queued clipboard entry, on the runtime; its outcome is dropped.
  host::GlobalShortcuts::Handler paste_queue_handler();
  host::GlobalShortcuts::Handler smart_shorthand_handler();
  void register_switched_row(const SwitchedShortcutRow& row, host::GlobalShortcuts::Handler handler,
                             ShortcutFailures& failures);
  std::vector<snippets::Snippet> all_snippets() const;

  GlobalShortcutParts parts_;
  PasswordShortcut password_;
  SnippetHotkeys snippet_hotkeys_;
  std::mutex registering_;
  TaskGate reregistrations_;
  std::shared_ptr<std::function<void()>> installed_;  // through `reregistrations_`
  TaskGate paste_queue_steps_;
  TaskGate shorthand_steps_;
};

// Through the installed registration; nothing happens while none is installed.
void reregister_installed_global_shortcuts();

}  // namespace tavrelo::setup
