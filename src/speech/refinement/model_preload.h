#pragma once

#include <optional>
#include <string>

#include "ollama/client.h"
#include "platform/system_info.h"
#include "speech/settings/dictation_settings.h"
#include "utils/result.h"

// Keeping the refinement model warm: how long the model server should keep it loaded after a
// request, given how full memory is, and loading it as soon as a session starts.
namespace tavrelo::speech {

// (total − available) / total × 100; 0 when the total is unknown.
float memory_used_percent(const platform::MemoryStatus& memory);

// None when smart memory handling is off; "5m" while memory use is below the threshold; else the
// idle timeout as stored.
std::optional<std::string> refinement_keep_alive(const DictationSettings& settings, float used_percent);

// Asks the model server to load the chosen text model (a generate request without a prompt).
// Nothing is sent without a model, or when the keep-alive is "immediate". Failures are logged only.
void preload_refinement_model(const DictationSettings& settings, const ollama::OllamaClient& client,
                              float used_percent);

}  // namespace tavrelo::speech
