#include "setup/shortcuts/snippet_hotkeys.h"

#include <memory>
#include <string>

#include "popups/diagnostics.h"
#include "services/magic_menu/insertion.h"
#include "setup/shortcuts/global_shortcut_handlers.h"

namespace tavrelo::setup {

SnippetHotkeys::SnippetHotkeys(SnippetHotkeyTargets targets, runtime::Runtime& runtime)
    : targets_(std::move(targets)), runtime_(runtime) {}

SnippetHotkeys::~SnippetHotkeys() {
  presses_.close();
  insertions_.close();
}

void SnippetHotkeys::register_snippet_hotkeys(host::GlobalShortcuts& shortcuts,
                                              const std::vector<snippets::Snippet>& snippets) {
  for (const snippets::Snippet& snippet : snippets) {
    if (!snippet.hotkey || snippet.hotkey->empty()) continue;
    const Result<host::Shortcut> shortcut = host::parse_shortcut(*snippet.hotkey);
    if (!shortcut) continue;
    // The handler owns its copy: a later edit of the snippet re-registers the hotkeys.
    auto owned = std::make_shared<const snippets::Snippet>(snippet);
    const Status registered = shortcuts.register_shortcut(
        *shortcut, on_press(presses_, [this, owned] { on_snippet_hotkey_pressed(*owned); }));
    if (!registered)
      magic_menu::write_magic_menu_diagnostic(
          "shortcut",
          "failed to register snippet shortcut '" + *snippet.hotkey + "': " + registered.error_text());
  }
}

void SnippetHotkeys::on_snippet_hotkey_pressed(const snippets::Snippet& snippet) {
  targets_.remember_previous_foreground();
  targets_.play_insert_sound();
  run_later_while_open(runtime_, insertions_, kSnippetHotkeyDelay,
                       [this, request = magic_menu::menu_substitution_request(snippet)] {
                         targets_.run_substitution(request);
                       });
}

}  // namespace tavrelo::setup
