#include "setup/shortcuts/menu_shortcuts.h"

#include "keyboard/own_windows.h"
#include "popups/diagnostics.h"
#include "utils/utf8.h"

namespace tavrelo::setup {

namespace {

using magic_menu::PopupWindowKind;
using magic_menu::write_magic_menu_diagnostic;

std::string label_of(const MenuShortcutBinding& binding) {
  return std::string(magic_menu::window_spec(binding.kind).label);
}

}  // namespace

const std::vector<MenuShortcutRow>& menu_shortcut_rows() {
  static const std::vector<MenuShortcutRow> kRows = {
      {"magic menu", "shortcut_magic_menu", "Ctrl+[", PopupWindowKind::magic_menu},
      {"clipboard menu", "shortcut_clipboard_menu", "Ctrl+]", PopupWindowKind::clipboard_menu},
      {"ai creator menu", "shortcut_ai_creator_menu", "Ctrl+Shift+Space", PopupWindowKind::ai_creator_menu},
      {"downloads menu", "shortcut_downloads_menu", "Ctrl+Shift+D", PopupWindowKind::downloads_menu},
      {"mfa menu", "shortcut_mfa_menu", "Ctrl+Shift+M", PopupWindowKind::mfa_menu},
      {"tasks menu", "shortcut_tasks_menu", "Alt+D", PopupWindowKind::tasks_menu},
  };
  return kRows;
}

std::optional<host::Shortcut> normalize_shortcut_modifiers(std::string_view text) {
  std::string normalized(utf8::trim_white_space(text));
  if (normalized.empty()) return std::nullopt;
  utf8::replace_all(normalized, "CommandOrControl", "Ctrl");
  utf8::replace_all(normalized, "CmdOrCtrl", "Ctrl");
  Result<host::Shortcut> shortcut = host::parse_shortcut(normalized);
  if (!shortcut) return std::nullopt;
  return *shortcut;
}

MenuShortcuts::MenuShortcuts(host::GlobalShortcuts& shortcuts, host::MainThread& main_thread,
                             host::WindowRegistry& windows, host::EventHub& events,
                             magic_menu::OverlayWindows& overlays, magic_menu::IdleEviction& eviction)
    : shortcuts_(shortcuts),
      main_thread_(main_thread),
      windows_(windows),
      events_(events),
      overlays_(overlays),
      eviction_(eviction) {}

MenuShortcuts::~MenuShortcuts() {
  toggles_.close();
}

void MenuShortcuts::register_menu_rows(const PreferenceReader& read, ShortcutFailures& failures) {
  for (const MenuShortcutRow& row : menu_shortcut_rows())
    register_menu_shortcut(read, row.preference, row.default_text,
                           {std::string(row.display_name), row.kind, std::nullopt}, failures);
}

void MenuShortcuts::register_clipboard_search(const PreferenceReader& read, ShortcutFailures& failures) {
  const std::string search = read_shortcut_preference(read, kClipboardSearchPreference, "");
  if (search.empty()) return;
  register_menu_shortcut(read, kClipboardSearchPreference, search,
                         {"clipboard search", PopupWindowKind::clipboard_menu, std::string(kSearchModeEvent)},
                         failures);
}

void MenuShortcuts::register_menu_shortcut(const PreferenceReader& read, std::string_view preference,
                                           std::string_view default_text, MenuShortcutBinding binding,
                                           ShortcutFailures& failures) {
  const std::string text = read_shortcut_preference(read, preference, default_text);
  const std::string described = binding.display_name + " shortcut '" + text + "': ";
  Result<host::Shortcut> shortcut = host::parse_shortcut(text);
  if (!shortcut) {
    write_magic_menu_diagnostic("shortcut", "failed to parse " + described + shortcut.error_text());
    failures.push_back({std::string(preference), text, "parse error: " + shortcut.error_text()});
    return;
  }
  (void)shortcuts_.unregister(*shortcut);
  // The service may deliver a press while this object goes: the gate turns it away.
  Status registered = shortcuts_.register_shortcut(
      *shortcut, [this, binding = std::move(binding), gate = toggles_](const host::ShortcutEvent& event) {
        gate.guard([&] { on_menu_shortcut_pressed(binding, event.state); })();
      });
  if (!registered) {
    write_magic_menu_diagnostic("shortcut", "failed to register " + described + registered.error_text());
    failures.push_back({std::string(preference), text, registered.error_text()});
  }
}

void MenuShortcuts::on_menu_shortcut_pressed(const MenuShortcutBinding& binding, host::ShortcutState state) {
  if (state == host::ShortcutState::released) return;
  const std::string label = label_of(binding);
  write_magic_menu_diagnostic("shortcut", binding.display_name + " shortcut pressed");
  write_magic_menu_diagnostic("overlay", "dispatch toggle requested for " + label);
  Status dispatched =
      main_thread_.run_on_main(toggles_.guard([this, binding] { toggle_overlay_from_shortcut(binding); }));
  if (!dispatched)
    write_magic_menu_diagnostic("overlay",
                                "main-thread dispatch failed for " + label + ": " + dispatched.error_text());
}

void MenuShortcuts::toggle_overlay_from_shortcut(const MenuShortcutBinding& binding) {
  const std::string label = label_of(binding);
  if (windows_.exists(label)) {
    const bool visible = windows_.is_visible(label).value_or(false);
    write_magic_menu_diagnostic("overlay",
                                "existing window " + label + " visible=" + (visible ? "true" : "false"));
    if (visible) {
      if (Status hidden = windows_.hide(label); !hidden) {
        write_magic_menu_diagnostic("overlay", "hide failed for " + label + ": " + hidden.error_text());
        return;
      }
      write_magic_menu_diagnostic("overlay", "hidden by toggle " + label);
      keyboard::focused_own_windows().lost(label);
      eviction_.schedule(label);
      return;
    }
  }
  Result<magic_menu::ShownOverlay> shown = overlays_.show_overlay_window(binding.kind);
  if (!shown) {
    write_magic_menu_diagnostic("overlay", "show failed for " + label + ": " + shown.error_text());
    return;
  }
  if (binding.event && windows_.exists(label)) events_.emit_all(*binding.event, Json(nullptr));
  if (!shown->visible)
    write_magic_menu_diagnostic("overlay", "show path completed but visible=false for " + label);
}

}  // namespace tavrelo::setup
