#include "setup/shortcuts/global_shortcut_registration.h"

#include "database/preference_store.h"
#include "desktop/feedback_sounds/feedback_sounds.h"
#include "engine/manual_substitution.h"
#include "engine/selection_shorthand.h"
#include "injection/raw_text_injection.h"
#include "ollama/client.h"
#include "popups/diagnostics.h"
#include "services/magic_menu/queued_paste.h"
#include "setup/shortcuts/global_shortcut_bypass.h"
#include "setup/shortcuts/global_shortcut_handlers.h"
#include "setup/shortcuts/global_shortcut_speech.h"
#include "snippets/snippet_store.h"
#include "speech/retention/retention_purge.h"
#include "utils/log.h"
#include "utils/threads/guarded_value.h"

namespace tavrelo::setup {

// A row with its own on/off switch in the preferences; only the password generator reports a
// text that does not parse.
struct SwitchedShortcutRow {
  std::string_view label;
  std::string_view preference;
  std::string_view default_text;
  std::string_view switch_preference;
  bool reports_parse_failure;
};

namespace {

constexpr SwitchedShortcutRow kSmartShorthandRow{"smart shorthand selection", "shortcut_smart_shorthand",
                                                 "Ctrl+Shift+S", "smart_shorthand_selection_shortcut_enabled",
                                                 false};
constexpr SwitchedShortcutRow kPasteQueueRow{"paste queue", "shortcut_paste_queue", "Ctrl+Shift+V",
                                             "paste_queue_shortcut_enabled", false};
constexpr SwitchedShortcutRow kGeneratePasswordRow{"generate password", "shortcut_generate_password",
                                                   "Ctrl+Alt+P", "generate_password_shortcut_enabled", true};

GuardedValue<std::shared_ptr<std::function<void()>>>& installed_reregistration() {
  static GuardedValue<std::shared_ptr<std::function<void()>>> slot;
  return slot;
}

GlobalShortcutServices with_program_services(GlobalShortcutServices services) {
  if (!services.read_preference) services.read_preference = database::preference_or_none;
  if (!services.list_snippets) services.list_snippets = services::get_all_snippets;
  if (!services.run_substitution)
    services.run_substitution = [](const trigger::SubstitutionRequest& request) {
      (void)engine::run_manual_substitution(request);
    };
  if (!services.inject_text) services.inject_text = clipboard::insert_raw_text;
  if (!services.play_insert_sound) services.play_insert_sound = services::play_insert_sound;
  if (!services.play_toggle_sound) services.play_toggle_sound = services::play_toggle_sound;
  if (!services.purge_speech_data) services.purge_speech_data = speech::run_startup_purge;
  return services;
}

GlobalShortcutParts with_program_services(GlobalShortcutParts parts) {
  parts.services = with_program_services(std::move(parts.services));
  return parts;
}

}  // namespace

GlobalShortcutRegistration::GlobalShortcutRegistration(GlobalShortcutParts parts)
    : parts_(with_program_services(std::move(parts))),
      password_(
          {parts_.services.read_preference, parts_.clipboard, parts_.services.inject_text, parts_.notify},
          parts_.runtime),
      snippet_hotkeys_({parts_.remember_previous_foreground, parts_.services.play_insert_sound,
                        parts_.services.run_substitution},
                       parts_.runtime),
      installed_(std::make_shared<std::function<void()>>(
          reregistrations_.guard([this] { reregister_global_shortcuts(); }))) {
  installed_reregistration().set(installed_);
}

GlobalShortcutRegistration::~GlobalShortcutRegistration() {
  paste_queue_steps_.close();
  shorthand_steps_.close();
  reregistrations_.close();
  if (installed_reregistration().get() == installed_) installed_reregistration().set(nullptr);
  parts_.shortcuts.unregister_all();
}

std::vector<std::string> GlobalShortcutRegistration::register_global_shortcuts() {
  std::lock_guard lock(registering_);
  return register_table();
}

void GlobalShortcutRegistration::reregister_global_shortcuts() {
  std::lock_guard lock(registering_);
  parts_.shortcuts.unregister_all();
  const std::vector<std::string> failures = register_table();
  if (!failures.empty())
    log::warn(kShortcutsLogTarget, "Some global shortcuts could not be registered: " + quoted_list(failures));
}

std::vector<std::string> GlobalShortcutRegistration::register_table() {
  const PreferenceReader& read = parts_.services.read_preference;
  ShortcutFailures failures;
  magic_menu::write_magic_menu_diagnostic("shortcut", "setup starting shortcuts registration");
  parts_.menus.register_menu_rows(read, failures);
  register_switched_row(kSmartShorthandRow, smart_shorthand_handler(), failures);
  register_switched_row(kPasteQueueRow, paste_queue_handler(), failures);
  register_switched_row(kGeneratePasswordRow, password_.handler(), failures);
  parts_.menus.register_clipboard_search(read, failures);
  register_bypass_shortcuts(parts_.shortcuts, parts_.services.play_toggle_sound);
  snippet_hotkeys_.register_snippet_hotkeys(parts_.shortcuts, all_snippets());
  register_speech_shortcuts(parts_.shortcuts, reload_speech_settings(read, parts_.services.purge_speech_data),
                            parts_.speech_shortcut, parts_.read_aloud_shortcut);
  if (parts_.prewarm_startup_menu_windows) parts_.prewarm_startup_menu_windows();
  return failure_texts(failures);
}

host::GlobalShortcuts::Handler GlobalShortcutRegistration::paste_queue_handler() {
  return on_press(paste_queue_steps_, [this] {
    spawn_while_open(parts_.runtime, paste_queue_steps_,
                     [] { (void)magic_menu::paste_next_into_previous_window(); });
  });
}

// The selection is copied and rewritten in place; nothing selected toasts.
host::GlobalShortcuts::Handler GlobalShortcutRegistration::smart_shorthand_handler() {
  return on_press(shorthand_steps_, [this] {
    spawn_while_open(parts_.runtime, shorthand_steps_, [] {
      (void)engine::normalize_selected_shorthand(std::nullopt, ollama::get_ollama_client());
    });
  });
}

void GlobalShortcutRegistration::register_switched_row(const SwitchedShortcutRow& row,
                                                       host::GlobalShortcuts::Handler handler,
                                                       ShortcutFailures& failures) {
  const PreferenceReader& read = parts_.services.read_preference;
  const std::string text = read_shortcut_preference(read, row.preference, row.default_text);
  if (!shortcut_switch_on(read, row.switch_preference) || text.empty()) return;
  const std::string described = std::string(row.label) + " shortcut '" + text + "': ";
  const Result<host::Shortcut> shortcut = host::parse_shortcut(text);
  if (!shortcut) {
    if (!row.reports_parse_failure) return;
    magic_menu::write_magic_menu_diagnostic("shortcut",
                                            "failed to parse " + described + shortcut.error_text());
    failures.push_back({std::string(row.preference), text, "parse error: " + shortcut.error_text()});
    return;
  }
  (void)parts_.shortcuts.unregister(*shortcut);
  if (Status registered = parts_.shortcuts.register_shortcut(*shortcut, std::move(handler)); !registered) {
    magic_menu::write_magic_menu_diagnostic("shortcut",
                                            "failed to register " + described + registered.error_text());
    failures.push_back({std::string(row.preference), text, registered.error_text()});
  }
}

std::vector<snippets::Snippet> GlobalShortcutRegistration::all_snippets() const {
  Result<std::vector<snippets::Snippet>> snippets = parts_.services.list_snippets();
  if (!snippets) return {};
  return std::move(snippets).value();
}

void reregister_installed_global_shortcuts() {
  if (const auto reregister = installed_reregistration().get()) (*reregister)();
}

}  // namespace tavrelo::setup
