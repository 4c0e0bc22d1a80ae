#include "commands/speech/speech_utility_commands.h"

#include <string>

#include "clipboard/capture/capture_flags.h"
#include "clipboard/capture/silent_write.h"
#include "clipboard/history/history_store.h"
#include "commands/system/memory_commands.h"
#include "injection/key_sender.h"
#include "injection/raw_text_injection.h"
#include "ollama/client.h"
#include "ollama/model_admin.h"
#include "popups/popup_windows.h"
#include "popups/speech_overlay_window.h"
#include "services/magic_menu/window_services.h"
#include "speech/session/mic_consent.h"
#include "speech/speech_log.h"
#include "utils/log.h"
#include "utils/utf8.h"
#include "window_model/labels.h"

namespace tavrelo::commands {

namespace {

using host::kSpeechOverlayLabel;
constexpr std::string_view kInsertedTextSource = "AI Assistant";

void release_all_modifier_keys(platform::Platform& desktop) {
  clipboard::KeySender(desktop.injection(), desktop.keyboard(), process_clock_handle())
      .release_all_modifier_keys();
}

// Every step runs whatever became of the one before; the page hears success in any case.
Result<Json> speech_insert_text(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(const std::string text, call.args.required<std::string>("text"));
  if (utf8::trim_white_space(text).empty()) return Json(nullptr);
  const auto services = magic_menu::window_services();
  if (services) (void)services->overlays.restore_previous_foreground();
  (void)clipboard::insert_raw_text(text);
  (void)clipboard::add_clipboard_entry(
      {.content = text, .content_type = "Text", .source_app = std::string(kInsertedTextSource)});
  if (services) {
    (void)clipboard::set_clipboard_text_silently(services->desktop.clipboard(), text);
    release_all_modifier_keys(services->desktop);
  }
  return Json(nullptr);
}

// The overlay's operations; success without touching anything while it does not exist.
template <typename Operation>
Result<Json> on_speech_overlay(Operation operation) {
  const auto services = magic_menu::window_services();
  if (!services || !services->windows.exists(kSpeechOverlayLabel)) return Json(nullptr);
  TAVRELO_TRY(operation(services->windows));
  return Json(nullptr);
}

Result<Json> speech_configure_overlay_popup(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(const bool is_popup, call.args.required<bool>("isPopup"));
  return on_speech_overlay([is_popup](host::WindowRegistry& windows) -> Status {
    TAVRELO_TRY(magic_menu::show_speech_overlay_window(windows, is_popup));
    log::info(speech::kSpeechLogTarget, std::string("Speech overlay window configured (is_popup: ") +
                                            (is_popup ? "true" : "false") + ")");
    return {};
  });
}

Result<Json> speech_reset_overlay_position(const CommandCall&) {
  return on_speech_overlay([](host::WindowRegistry& windows) -> Status {
    TAVRELO_TRY(magic_menu::position_bottom_center(windows, kSpeechOverlayLabel));
    log::info(speech::kSpeechLogTarget, "Speech overlay window position reset to bottom-center");
    return {};
  });
}

Result<Json> speech_panic_reset_keyboard(const CommandCall&) {
  const auto services = magic_menu::window_services();
  if (services) release_all_modifier_keys(services->desktop);
  clipboard::injection_active().store(false);
  if (services) (void)services->overlays.restore_previous_foreground();
  log::info(speech::kSpeechLogTarget, "Emergency keyboard panic reset executed: all modifiers released");
  return Json(nullptr);
}

Result<Json> speech_unload_model(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(const std::optional<std::string> requested,
                           call.args.optional<std::string>("modelName"));
  const ollama::OllamaClient client = ollama::get_ollama_client();
  const std::string model =
      requested && !utf8::trim_white_space(*requested).empty() ? *requested : client.text_model;
  if (!model.empty() && ollama::ping_ollama(client.base_url)) (void)ollama::unload_model(client, model);
  trim_connected_webview_working_sets();
  log::info(speech::kSpeechLogTarget, "Manually purged model '" + model + "' and trimmed WebView2 renderers");
  return Json(nullptr);
}

// The native dialog; without a host it reads as closed.
bool ask_for_microphone() {
  const auto services = magic_menu::window_services();
  if (!services || !services->confirm) return false;
  return services->confirm({std::string(speech::kMicConsentTitle), speech::mic_consent_message(),
                            std::string(speech::kMicConsentAllow), std::string(speech::kMicConsentDecline)});
}

Result<Json> speech_request_mic_permission(const CommandCall&) {
  return Json(speech::request_mic_permission(ask_for_microphone));
}

Result<Json> speech_check_mic_permission(const CommandCall&) {
  return Json(speech::check_mic_permission());
}

}  // namespace

void register_speech_utility_commands(CommandRegistry& registry) {
  registry.add("speech_insert_text", speech_insert_text);
  registry.add("speech_configure_overlay_popup", speech_configure_overlay_popup);
  registry.add("speech_reset_overlay_position", speech_reset_overlay_position);
  registry.add("speech_panic_reset_keyboard", speech_panic_reset_keyboard);
  registry.add("speech_unload_model", speech_unload_model);
  registry.add("speech_request_mic_permission", speech_request_mic_permission);
  registry.add("speech_check_mic_permission", speech_check_mic_permission);
}

}  // namespace tavrelo::commands
