#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ollama/client.h"
#include "services/voice_actions/voice_action_host.h"

// A picture of what the user sees, sent along with a voice action to a vision-capable model.
// Pictures of the screen go only to a model server on this machine; elsewhere they are dropped.
namespace tavrelo::voice_actions {

struct VisualContext {
  std::vector<std::string> images;  // none, or one prepared JPEG
  std::string note;                 // the prompt's note about the image, "" without one
};

// The window in front, for a dictation or translation of at least five words.
VisualContext window_visual_context(VoiceActionHost& host, const speech::DictationSettings& settings,
                                    const ollama::OllamaClient& client, const std::optional<std::string>& model,
                                    std::string_view corrected_text);

// The whole screen, for a spoken question.
VisualContext screen_visual_context(VoiceActionHost& host, const speech::DictationSettings& settings,
                                    const ollama::OllamaClient& client, const std::optional<std::string>& model);

}  // namespace tavrelo::voice_actions
