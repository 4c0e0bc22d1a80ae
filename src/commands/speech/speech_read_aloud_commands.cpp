#include "commands/speech/speech_read_aloud_commands.h"

#include "clipboard/capture/clipboard_text_reader.h"
#include "popups/speech_overlay_window.h"
#include "services/magic_menu/window_services.h"
#include "snippets/snippet_hooks.h"
#include "speech/read_aloud/read_aloud_trigger.h"
#include "speech/read_aloud/spoken_run.h"
#include "speech/read_aloud/tone_voice.h"
#include "speech/read_aloud/tts_playback.h"
#include "speech/read_aloud/tts_status.h"

namespace tavrelo::commands {

namespace {

struct TextToSpeak {
  std::string text;
  speech::TtsOptions options;
};

Result<TextToSpeak> text_to_speak(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(std::string text, call.args.required<std::string>("text"));
  TAVRELO_ASSIGN_OR_RETURN(std::optional<speech::TtsOptions> options,
                           call.args.optional<speech::TtsOptions>("options"));
  return TextToSpeak{std::move(text), options.value_or(speech::TtsOptions{})};
}

Result<Json> speech_speak_text(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(const TextToSpeak spoken, text_to_speak(call));
  TAVRELO_TRY(speech::speak_text(spoken.text, spoken.options));
  return Json(nullptr);
}

Result<Json> speech_synthesize_text(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(const TextToSpeak spoken, text_to_speak(call));
  return json::write_value(speech::synthesize_tone_speech(spoken.text, spoken.options));
}

Result<Json> speech_pause_playback(const CommandCall&) {
  speech::pause_tts_playback();
  return Json(nullptr);
}

Result<Json> speech_resume_playback(const CommandCall&) {
  speech::resume_tts_playback();
  return Json(nullptr);
}

Result<Json> speech_stop_playback(const CommandCall&) {
  speech::stop_current_playback();
  return Json(nullptr);
}

Result<Json> speech_get_tts_status(const CommandCall&) {
  return json::write_value(speech::read_tts_status());
}

Result<Json> speech_set_active_tts_model(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(const std::string model_id, call.args.required<std::string>("modelId"));
  TAVRELO_TRY(speech::set_active_tts_model(model_id));
  return Json(nullptr);
}

Result<Json> speech_set_active_tts_language(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(const std::string language, call.args.required<std::string>("language"));
  TAVRELO_TRY(speech::set_active_tts_language(language));
  return Json(nullptr);
}

// The desktop's clipboard when the program runs with one; else nothing can be read from it.
Result<std::string> current_clipboard_text() {
  TAVRELO_ASSIGN_OR_RETURN(auto services, magic_menu::installed_window_services());
  return clipboard::read_clipboard_text(services->desktop.clipboard());
}

void open_reader() {
  if (const auto services = magic_menu::window_services())
    magic_menu::open_speech_overlay_popup(services->windows);
}

Result<Json> speech_trigger_read_aloud(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(std::optional<std::string> text, call.args.optional<std::string>("text"));
  TAVRELO_TRY(
      speech::trigger_read_aloud({current_clipboard_text, open_reader, services::emit_all}, std::move(text)));
  return Json(nullptr);
}

}  // namespace

void register_speech_read_aloud_commands(CommandRegistry& registry) {
  registry.add("speech_speak_text", speech_speak_text);
  registry.add("speech_synthesize_text", speech_synthesize_text);
  registry.add("speech_pause_playback", speech_pause_playback);
  registry.add("speech_resume_playback", speech_resume_playback);
  registry.add("speech_stop_playback", speech_stop_playback);
  registry.add("speech_get_tts_status", speech_get_tts_status);
  registry.add("speech_set_active_tts_model", speech_set_active_tts_model);
  registry.add("speech_set_active_tts_language", speech_set_active_tts_language);
  registry.add("speech_trigger_read_aloud", speech_trigger_read_aloud);
}

}  // namespace tavrelo::commands
