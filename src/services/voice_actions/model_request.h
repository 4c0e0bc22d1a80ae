#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ollama/client.h"
#include "utils/json.h"
#include "utils/result.h"

// One non-streaming request of a voice action to the local text model.
namespace tavrelo::voice_actions {

struct ModelRequest {
  std::string prompt;
  std::string system;
  std::vector<std::string> images;
  std::optional<std::string> model;
  std::optional<std::string> keep_alive;
  Json options;
};

// With an image first; when the model refuses the image, the warning
// "<rejection_prefix>(<error>)<rejection_suffix>" is logged and the text alone is sent.
Result<std::string> generate_answer(const ollama::OllamaClient& client, const ModelRequest& request,
                                    std::string_view rejection_prefix, std::string_view rejection_suffix);

// Sends the text alone.
Result<std::string> generate_text_only(const ollama::OllamaClient& client, const ModelRequest& request);

}  // namespace tavrelo::voice_actions
