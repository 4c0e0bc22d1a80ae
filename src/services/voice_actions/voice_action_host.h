#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "ollama/client.h"
#include "platform/types.h"
#include "services/web_search/provider_call.h"
#include "speech/session/live_transcription.h"
#include "speech/settings/dictation_settings.h"
#include "utils/clock.h"
#include "utils/json.h"
#include "utils/result.h"

// What the voice actions reach of the rest of the program. The program connects the desktop, the
// pages and the sessions; tests record what is asked of them.
namespace tavrelo::voice_actions {

class VoiceActionHost {
 public:
  virtual ~VoiceActionHost() = default;

  virtual speech::DictationSettings settings() = 0;
  // The newest voice session's id: an action of an older one injects and shows nothing.
  virtual std::uint64_t current_session_id() = 0;
  virtual float memory_used_percent() = 0;
  virtual const Clock& clock() = 0;
  // To every page.
  virtual void emit(std::string_view event, const Json& payload) = 0;

  // Base64 images of the window in front and of the whole screen.
  virtual Result<std::string> capture_focused_window() = 0;
  virtual Result<std::string> capture_screen() = 0;
  // None while web search is switched off.
  virtual std::optional<web_search::SearchOutcome> search_web(std::string_view query,
                                                              std::uint64_t max_results) = 0;

  // Focus back to the window the session started over, the text typed there, kept on the
  // clipboard (with one history entry from `source_application`), modifiers released. Returns
  // the window the text went to.
  virtual platform::WindowHandle deliver_text(std::string_view text, std::string_view source_application) = 0;
  virtual void start_post_hoc_tracking(std::string_view text, std::int64_t history_id,
                                       platform::WindowHandle window) = 0;
  // Learns dictionary entries in the background; not awaited.
  virtual void learn_from_dictation(std::string raw_text, std::string final_text,
                                    const ollama::OllamaClient& client) = 0;

  // The speech overlay in its pop-up form; then, after a short pause, brought to the front and
  // focused at its own position.
  virtual void show_answer_overlay() = 0;
  virtual void refocus_answer_overlay_later() = 0;
};

// One action's input: from a voice session (with its id) or from the speech page's commands.
struct VoiceActionRequest {
  std::optional<std::uint64_t> session_id;
  std::string raw_transcription;
  std::string category;
  speech::RecognitionAlternatives alternatives;
  std::int64_t duration_ms = 0;
  std::optional<std::string> app_context;
  std::string target_lang;  // translation only
};

}  // namespace tavrelo::voice_actions
