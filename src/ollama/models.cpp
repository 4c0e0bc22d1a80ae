#include "ollama/models.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <mutex>

#include "ollama/preferences.h"
#include "ollama/transport.h"
#include "utils/ascii.h"
#include "utils/clock.h"
#include "utils/log.h"

namespace tavrelo::ollama {

namespace {

struct ModelsResponse {
  std::vector<OllamaModel> models;
};

struct ShowModelDetails {
  std::optional<std::string> family;
  std::vector<std::string> families;
};

struct ShowModelResponse {
  std::vector<std::string> capabilities;
  std::optional<ShowModelDetails> details;
  Json model_info = Json::object();
};

}  // namespace
}  // namespace tavrelo::ollama

namespace tavrelo::json {

template <>
struct RecordTraits<ollama::ModelsResponse> {
  using R = ollama::ModelsResponse;
  static constexpr std::string_view name = "ModelsResponse";
  static auto fields() { return std::make_tuple(field("models", &R::models)); }
};

template <>
struct RecordTraits<ollama::ShowModelDetails> {
  using R = ollama::ShowModelDetails;
  static constexpr std::string_view name = "ShowModelDetails";
  static auto fields() {
    return std::make_tuple(field("family", &R::family), defaulted_field("families", &R::families));
  }
};

template <>
struct RecordTraits<ollama::ShowModelResponse> {
  using R = ollama::ShowModelResponse;
  static constexpr std::string_view name = "ShowModelResponse";
  static auto fields() {
    return std::make_tuple(defaulted_field("capabilities", &R::capabilities), field("details", &R::details),
                           defaulted_field("model_info", &R::model_info, Json::object()));
  }
};

}  // namespace tavrelo::json

namespace tavrelo::ollama {

namespace {

struct ModelsCache {
  std::mutex mutex;
  std::optional<std::vector<OllamaModel>> models;
  Clock::SteadyTime stored_at{};
};

ModelsCache& models_cache() {
  static ModelsCache cache;
  return cache;
}

struct VisionMemory {
  std::mutex mutex;
  std::map<std::string, bool> answers;
};

VisionMemory& vision_memory() {
  static VisionMemory memory;
  return memory;
}

bool contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

bool is_vision_family(std::string_view family) {
  const std::string lowered = ascii::lower(family);
  return lowered == "clip" || lowered == "mllama" || lowered == "vision" || contains(lowered, "vl");
}

bool shows_vision(const ShowModelResponse& show) {
  for (const auto& capability : show.capabilities)
    if (ascii::lower(capability) == "vision") return true;
  if (show.details) {
    for (const auto& family : show.details->families)
      if (is_vision_family(family)) return true;
    if (show.details->family && is_vision_family(*show.details->family)) return true;
  }
  if (!show.model_info.is_object()) return false;
  for (const auto& [key, value] : show.model_info.items()) {
    const std::string lowered_key = ascii::lower(key);
    if (contains(lowered_key, "clip") || contains(lowered_key, "vision")) return true;
    if (!value.is_string()) continue;
    const std::string lowered = ascii::lower(value.get<std::string>());
    if (contains(lowered, "mllama") || contains(lowered, "clip") || contains(lowered, "vision")) return true;
  }
  return false;
}

Result<ShowModelResponse> show_model(const OllamaClient& client, const std::string& model) {
  TAVRELO_ASSIGN_OR_RETURN(std::string body, call_server(client, "POST", "/api/show", Json{{"name", model}}));
  return decode_reply<ShowModelResponse>(body);
}

}  // namespace

Result<std::vector<OllamaModel>> fetch_models(const OllamaClient& client) {
  CallOptions options;
  options.with_auth = false;
  TAVRELO_ASSIGN_OR_RETURN(std::string body, call_server(client, "GET", "/api/tags", nullptr, options));
  TAVRELO_ASSIGN_OR_RETURN(ModelsResponse reply, decode_reply<ModelsResponse>(body));
  return std::move(reply.models);
}

Result<std::vector<OllamaModel>> get_models_cached(const OllamaClient& client) {
  auto& cache = models_cache();
  {
    std::lock_guard lock(cache.mutex);
    const auto age = process_clock().steady_now() - cache.stored_at;
    if (cache.models && age < kModelsCacheLifetime) return *cache.models;
  }
  auto fetched = fetch_models(client);
  if (fetched.ok()) {
    store_models_cache(fetched.value());
    return fetched;
  }
  std::lock_guard lock(cache.mutex);
  if (cache.models) return *cache.models;
  return fetched;
}

std::vector<std::string> installed_model_names(const OllamaClient& client) {
  std::vector<std::string> names;
  auto models = get_models_cached(client);
  if (!models.ok()) return names;
  for (const auto& model : models.value()) names.push_back(model.name);
  return names;
}

void store_models_cache(std::vector<OllamaModel> models) {
  auto& cache = models_cache();
  std::lock_guard lock(cache.mutex);
  cache.models = std::move(models);
  cache.stored_at = process_clock().steady_now();
}

void invalidate_models_cache() {
  auto& cache = models_cache();
  std::lock_guard lock(cache.mutex);
  cache.models.reset();
}

bool is_vision_model_name(std::string_view name) {
  const std::string key = ascii::lower(trim_blank(name));
  if (key.empty()) return false;
  static constexpr std::string_view kMarkers[] = {
      "vision",     "llava",   "minicpm-v", "qwen2-vl",      "qwen-vl",         "qwenvl",       "moondream",
      "pixtral",    "paligemma", "gemma3",  "gemma4",        "deepseek-vl",     "cogvlm",       "bakllava",
      "multimodal", "phi3-vision", "phi3.5-vision", "phi4-multimodal", "phi4-vision"};
  return std::any_of(std::begin(kMarkers), std::end(kMarkers),
                     [&](std::string_view marker) { return contains(key, marker); });
}

bool model_supports_vision(const OllamaClient& client, const std::string& model) {
  const std::string key = ascii::lower(trim_blank(model));
  if (key.empty()) return false;
  auto& memory = vision_memory();
  {
    std::lock_guard lock(memory.mutex);
    if (auto found = memory.answers.find(key); found != memory.answers.end()) return found->second;
  }
  bool answer = false;
  auto show = show_model(client, model);
  if (!show.ok()) {
    log::warn("tavrelo_lib::ollama::client::models", "Failed to inspect capabilities for model '" + model +
                                                         "': " + show.error_text() +
                                                         ", checking heuristic fallback");
    answer = is_vision_model_name(key);
  } else {
    answer = shows_vision(show.value()) || is_vision_model_name(key);
  }
  std::lock_guard lock(memory.mutex);
  memory.answers[key] = answer;
  return answer;
}

void forget_vision_answers_for_testing() {
  auto& memory = vision_memory();
  std::lock_guard lock(memory.mutex);
  memory.answers.clear();
}

}  // namespace tavrelo::ollama
