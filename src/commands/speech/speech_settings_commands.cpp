#include "commands/speech/speech_settings_commands.h"

#include "snippets/snippet_hooks.h"
#include "speech/settings/settings_cache.h"
#include "speech/settings/settings_save.h"

namespace tavrelo::commands {

namespace {

Result<Json> speech_get_settings(const CommandCall&) {
  return speech::to_json(speech::get_speech_settings());
}

// A record that does not decode (a required key missing or given twice, a value of the wrong
// type) saves nothing. The shortcuts are registered again from the saved preferences.
Result<Json> speech_update_settings(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(speech::DictationSettings settings,
                           call.args.required<speech::DictationSettings>("settings"));
  speech::save_speech_settings(std::move(settings));
  services::reregister_global_shortcuts();
  return Json(nullptr);
}

Result<Json> speech_set_personalization_enabled(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(const bool enabled, call.args.required<bool>("enabled"));
  speech::DictationSettings settings = speech::get_speech_settings();
  settings.personalization_enabled = enabled;
  speech::save_speech_settings(std::move(settings));
  return Json(nullptr);
}

}  // namespace

void register_speech_settings_commands(CommandRegistry& registry) {
  registry.add("speech_get_settings", speech_get_settings);
  registry.add("speech_update_settings", speech_update_settings);
  registry.add("speech_set_personalization_enabled", speech_set_personalization_enabled);
}

}  // namespace tavrelo::commands
