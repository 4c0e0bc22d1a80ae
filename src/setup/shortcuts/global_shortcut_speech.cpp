#include "setup/shortcuts/global_shortcut_speech.h"

#include <string>

#include "setup/shortcuts/global_shortcut_handlers.h"
#include "setup/shortcuts/menu_shortcuts.h"
#include "speech/settings/settings_cache.h"
#include "speech/settings/settings_save.h"
#include "speech/settings/stored_settings.h"
#include "utils/log.h"

namespace tavrelo::setup {

speech::DictationSettings reload_speech_settings(
    const PreferenceReader& read, const std::function<void(std::string_view)>& purge_speech_data) {
  speech::DictationSettings settings = speech::load_speech_settings(read);
  speech::store_speech_settings(settings);
  speech::apply_feedback_settings(settings);
  purge_speech_data(settings.retention_period);
  return settings;
}

namespace {

host::GlobalShortcuts::Handler speech_row_handler(const SpeechShortcutRow& row,
                                                  const SpeechShortcutHandler& on_session_shortcut,
                                                  const ReadAloudShortcutHandler& on_read_aloud) {
  if (!row.session_mode) {
    if (!on_read_aloud) return unavailable_feature(std::string(row.label));
    return [on_read_aloud](const host::ShortcutEvent& event) {
      if (event.state == host::ShortcutState::pressed) on_read_aloud();
    };
  }
  if (!on_session_shortcut) return unavailable_feature(std::string(row.label));
  return [mode = *row.session_mode, on_session_shortcut](const host::ShortcutEvent& event) {
    on_session_shortcut(mode, event.state == host::ShortcutState::released);
  };
}

}  // namespace

void register_speech_shortcuts(host::GlobalShortcuts& shortcuts, const speech::DictationSettings& settings,
                               const SpeechShortcutHandler& on_session_shortcut,
                               const ReadAloudShortcutHandler& on_read_aloud) {
  for (const SpeechShortcutRow& row : kSpeechShortcutRows) {
    const std::string& text = settings.*row.shortcut;
    const std::optional<host::Shortcut> shortcut = normalize_shortcut_modifiers(text);
    if (!shortcut) continue;
    const std::string label(row.label);
    if (Status registered = shortcuts.register_shortcut(
            *shortcut, speech_row_handler(row, on_session_shortcut, on_read_aloud));
        !registered) {
      log::warn(kSpeechLogTarget,
                "Failed to register " + label + " shortcut '" + text + "': " + registered.error_text());
    } else {
      log::info(kSpeechLogTarget, "Registered global " + label + " shortcut: '" + text + "'");
    }
  }
}

}  // namespace tavrelo::setup
