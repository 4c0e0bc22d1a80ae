#include "speech/refinement/model_preload.h"

#include <algorithm>

#include "ollama/transport.h"
#include "speech/speech_log.h"
#include "speech/text_model_choice.h"
#include "utils/log.h"

namespace tavrelo::speech {

namespace {

constexpr std::string_view kWarmKeepAlive = "5m";
constexpr std::string_view kUnloadAtOnce = "immediate";

}  // namespace

float memory_used_percent(const platform::MemoryStatus& memory) {
  if (memory.total_bytes == 0) return 0.0f;
  const std::uint64_t used = memory.total_bytes - std::min(memory.available_bytes, memory.total_bytes);
  return static_cast<float>(static_cast<double>(used) / static_cast<double>(memory.total_bytes) * 100.0);
}

std::optional<std::string> refinement_keep_alive(const DictationSettings& settings, float used_percent) {
  if (!settings.smart_ram_enabled) return std::nullopt;
  if (settings.ram_threshold > used_percent) return std::string(kWarmKeepAlive);
  return settings.idle_timeout;
}

void preload_refinement_model(const DictationSettings& settings, const ollama::OllamaClient& client,
                              float used_percent) {
  const std::optional<std::string> model = choose_refinement_model(client);
  if (!model) {
    log::warn(kSpeechLogTarget, "Layer 2 preload skipped: no local text model available");
    return;
  }
  const std::optional<std::string> keep_alive = refinement_keep_alive(settings, used_percent);
  if (keep_alive == kUnloadAtOnce) return;

  const Json body{{"model", *model}, {"keep_alive", ollama::resolve_keep_alive(keep_alive)}};
  const Result<std::string> reply = ollama::call_server(client, "POST", "/api/generate", body);
  if (reply) {
    log::info(kSpeechLogTarget, "Layer 2 model preload completed");
  } else {
    log::warn(kSpeechLogTarget, "Layer 2 model preload failed: " + reply.error_text());
  }
}

}  // namespace tavrelo::speech
