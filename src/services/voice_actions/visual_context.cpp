#include "services/voice_actions/visual_context.h"

#include <functional>

#include "ollama/model_image.h"
#include "ollama/models.h"
#include "ollama/security.h"
#include "services/voice_actions/action_figures.h"
#include "speech/speech_log.h"
#include "utils/log.h"

namespace tavrelo::voice_actions {

namespace {

constexpr std::string_view kWindowNote =
    "\n\n[Visual Context: a screenshot of the active window accompanies this request. Use it ONLY to "
    "disambiguate unclear or misheard words against what is visible on screen. Do NOT add content that is "
    "neither in the transcription nor visible in the image.]";
constexpr std::string_view kScreenNote =
    "\n\n[Visual Context: a full screen capture of the computer screen accompanies this request. Use what is "
    "visible on screen together with web grounding to accurately and concisely answer the user's question.]";

constexpr std::uint64_t kMinimumWordsForWindowImage = 5;

VisualContext visual_context(const speech::DictationSettings& settings, const ollama::OllamaClient& client,
                             const std::optional<std::string>& model,
                             const std::function<Result<std::string>()>& capture, std::string_view note) {
  if (!settings.visual_context_enabled) return {};
  // Checked before the model is asked anything: a server elsewhere never sees the screen.
  if (!ollama::is_ollama_url_loopback(client.base_url)) {
    log::warn(speech::kSpeechLogTarget,
              "Visual context dropped: screen images are sent only to a model server on this machine");
    return {};
  }
  if (!ollama::model_supports_vision(client, model.value_or(client.text_model))) return {};
  auto picture = capture();
  if (!picture.ok()) return {};
  auto prepared = ollama::prepare_image_for_model(picture.value());
  if (!prepared.ok()) return {};
  return VisualContext{.images = {std::move(prepared).value()}, .note = std::string(note)};
}

}  // namespace

VisualContext window_visual_context(VoiceActionHost& host, const speech::DictationSettings& settings,
                                    const ollama::OllamaClient& client, const std::optional<std::string>& model,
                                    std::string_view corrected_text) {
  if (count_words(corrected_text) < kMinimumWordsForWindowImage) return {};
  return visual_context(settings, client, model, [&host] { return host.capture_focused_window(); },
                        kWindowNote);
}

VisualContext screen_visual_context(VoiceActionHost& host, const speech::DictationSettings& settings,
                                    const ollama::OllamaClient& client, const std::optional<std::string>& model) {
  return visual_context(settings, client, model, [&host] { return host.capture_screen(); }, kScreenNote);
}

}  // namespace tavrelo::voice_actions
