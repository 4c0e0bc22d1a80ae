#pragma once

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>

#include "clipboard/history/history_entry.h"
#include "services/magic_menu/insertion_target.h"
#include "popups/overlay_windows.h"
#include "snippet_engine/types/snippet.h"
#include "trigger/substitution_request.h"
#include "utils/threads/runtime.h"

// The last step of a menu: the chosen item goes into the application the user was working in
// before the menu came up. It runs in the background after the menu's command has answered the
// page, and no failure of it reaches a page.
namespace tavrelo::magic_menu {

// What an insertion reaches of the rest of the program; the program connects the real ones.
struct InsertionServices {
  // Gives the focus back to the window the menu was opened over (OverlayWindows).
  std::function<FocusReturn()> restore_previous_foreground;
  // Returns at once. Default: the process-wide insertion sound.
  std::function<void()> play_insert_sound;
  // Returns at once. Default: the process-wide clipboard sound.
  std::function<void()> play_clipboard_sound;
  // Pastes into the application in front (the standard injector).
  std::function<void(std::string_view text)> inject_text;
  // Evaluates a snippet and injects it by its content type (the substitution engine).
  std::function<void(const trigger::SubstitutionRequest& request)> run_substitution;
  // A desktop notification.
  Notify notify;
};

// What a menu or a snippet shortcut asks of the substitution engine for a chosen snippet: nothing
// typed to erase and no erase delay, no trailing space, the text's own case, a real injection.
trigger::SubstitutionRequest menu_substitution_request(snippets::Snippet snippet);

// Runs each insertion as a task of its own on `runtime`'s blocking workers: focus return, then
// the insertion sound together with the injection. When the target window was lost (closed, or
// kept from the front) nothing is injected and no sound plays; a warning is logged and the user
// is told. With no target the item goes to whatever window is in front.
class MenuInsertions {
 public:
  MenuInsertions(InsertionServices services, runtime::Runtime& runtime);
  // Waits for the insertions under way; later ones are refused.
  ~MenuInsertions();
  MenuInsertions(const MenuInsertions&) = delete;
  MenuInsertions& operator=(const MenuInsertions&) = delete;

  // A plain text (a one-time code).
  void insert_text_into_previous_window(std::string text);
  // A snippet, through the substitution engine.
  void insert_snippet_into_previous_window(snippets::Snippet snippet);
  // A clipboard history entry: its use is counted first, then, with the clipboard sound, it goes
  // through the engine as literal text (see clipboard_entry_use.h).
  void insert_clipboard_entry_into_previous_window(clipboard::ClipboardEntry entry);

  // Blocks until no insertion is under way.
  void wait_idle();

 private:
  void spawn(std::function<void()> insertion);
  // True when the item may be inserted: the target is back in front, or there was none.
  bool target_ready() const;

  InsertionServices services_;
  runtime::Runtime& runtime_;
  std::mutex mutex_;
  std::condition_variable settled_;
  std::size_t under_way_ = 0;
  bool closing_ = false;
};

}  // namespace tavrelo::magic_menu
