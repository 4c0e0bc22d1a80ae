#include "setup/shortcuts/global_shortcut_bypass.h"

#include <string>

#include "popups/diagnostics.h"

namespace tavrelo::setup {

std::atomic<bool>& shortcut_bypass_active() {
  static std::atomic<bool> active{false};
  return active;
}

void register_bypass_shortcuts(host::GlobalShortcuts& shortcuts,
                               const std::function<void()>& play_toggle_sound) {
  for (std::string_view text : kBypassShortcuts) {
    const Result<host::Shortcut> shortcut = host::parse_shortcut(text);
    if (!shortcut) continue;
    const Status registered =
        shortcuts.register_shortcut(*shortcut, [play_toggle_sound](const host::ShortcutEvent& event) {
          if (event.state != host::ShortcutState::pressed) return;
          std::atomic<bool>& active = shortcut_bypass_active();
          bool was = active.load();
          while (!active.compare_exchange_weak(was, !was)) {
          }
          play_toggle_sound();
        });
    if (!registered)
      magic_menu::write_magic_menu_diagnostic(
          "shortcut",
          "failed to register bypass shortcut '" + std::string(text) + "': " + registered.error_text());
  }
}

}  // namespace tavrelo::setup
