#include "setup/shortcuts/global_shortcut_speech.h"

#include <string>

#include "setup/shortcuts/global_shortcut_handlers.h"
#include "setup/shortcuts/menu_shortcuts.h"
#include "utils/log.h"
#include "utils/utf8.h"

namespace tavrelo::setup {

std::string speech_shortcut_text(const PreferenceReader& read, const SpeechShortcutRow& row) {
  std::optional<std::string> stored = read(row.preference);
  if (stored && !utf8::trim_white_space(*stored).empty()) return std::move(*stored);
  return std::string(row.default_text);
}

void register_speech_shortcuts(host::GlobalShortcuts& shortcuts, const PreferenceReader& read) {
  for (const SpeechShortcutRow& row : kSpeechShortcutRows) {
    const std::string text = speech_shortcut_text(read, row);
    const std::optional<host::Shortcut> shortcut = normalize_shortcut_modifiers(text);
    if (!shortcut) continue;
    const std::string label(row.label);
    if (Status registered = shortcuts.register_shortcut(*shortcut, unavailable_feature(label)); !registered) {
      log::warn(kSpeechLogTarget,
                "Failed to register " + label + " shortcut '" + text + "': " + registered.error_text());
    } else {
      log::info(kSpeechLogTarget, "Registered global " + label + " shortcut: '" + text + "'");
    }
  }
}

}  // namespace tavrelo::setup
