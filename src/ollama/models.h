#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ollama/client.h"
#include "utils/json_record.h"
#include "utils/result.h"

namespace tavrelo::ollama {

// One installed model, as listed by /api/tags and returned to the pages.
struct OllamaModel {
  std::string name;
  std::optional<std::uint64_t> size;
};

inline constexpr std::chrono::seconds kModelsCacheLifetime{30};

// GET /api/tags (no bearer key), in the server's order. Blocking.
Result<std::vector<OllamaModel>> fetch_models(const OllamaClient& client);
// The list younger than 30 s on the process clock, else a fresh fetch; a failed fetch falls
// back to any cached list whatever its age.
Result<std::vector<OllamaModel>> get_models_cached(const OllamaClient& client);
// The names of get_models_cached; a failed listing gives none.
std::vector<std::string> installed_model_names(const OllamaClient& client);
void store_models_cache(std::vector<OllamaModel> models);
void invalidate_models_cache();

// Whether the model accepts images: /api/show once per model and process, else its name.
bool model_supports_vision(const OllamaClient& client, const std::string& model);
bool is_vision_model_name(std::string_view name);

// Forgets every remembered vision answer; the process never does, tests start clean with it.
void forget_vision_answers_for_testing();

}  // namespace tavrelo::ollama

namespace tavrelo::json {

template <>
struct RecordTraits<ollama::OllamaModel> {
  using R = ollama::OllamaModel;
  static constexpr std::string_view name = "OllamaModel";
  static auto fields() { return std::make_tuple(field("name", &R::name), field("size", &R::size)); }
};

}  // namespace tavrelo::json
