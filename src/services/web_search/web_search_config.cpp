#include "services/web_search/web_search_config.h"

#include <algorithm>

#include "database/preference_store.h"
#include "database/runtime_settings.h"
#include "database/secret_preferences.h"
#include "utils/utf8.h"

namespace tavrelo::web_search {

namespace {

constexpr std::string_view kEnabledKey = "ai_web_search_enabled";
constexpr std::string_view kProviderKey = "ai_web_search_provider";
constexpr std::string_view kApiKeyKey = "ai_web_search_api_key";
constexpr std::string_view kSearxngUrlKey = "ai_web_search_searxng_url";
constexpr std::string_view kMaxResultsKey = "ai_web_search_max_results";
constexpr std::string_view kAutoSearchKey = "ai_web_search_auto";
constexpr std::uint64_t kDefaultMaxResults = 5;

bool read_switch(std::string_view key) {
  return database::preference_or_none(key) == "true";
}

// The stored text, untrimmed, when it holds more than white space.
std::optional<std::string> read_non_blank(std::string_view key) {
  auto stored = database::preference_or_none(key);
  if (!stored || utf8::trim_white_space(*stored).empty()) return std::nullopt;
  return stored;
}

std::string_view switch_text(bool on) {
  return on ? "true" : "false";
}

}  // namespace

std::uint64_t clamp_result_count(std::uint64_t count) {
  return std::clamp<std::uint64_t>(count, 1, kMaxSearchResults);
}

WebSearchConfig load_web_search_config() {
  WebSearchConfig config;
  config.enabled = read_switch(kEnabledKey);
  if (auto provider = read_non_blank(kProviderKey)) config.provider = std::move(*provider);
  config.api_key = read_non_blank(kApiKeyKey);
  config.searxng_url = read_non_blank(kSearxngUrlKey);
  const auto stored_count = database::preference_or_none(kMaxResultsKey);
  const auto count = stored_count ? database::parse_unsigned_decimal(*stored_count) : std::nullopt;
  config.max_results = clamp_result_count(count.value_or(kDefaultMaxResults));
  config.auto_search = read_switch(kAutoSearchKey);
  return config;
}

Status save_web_search_config(const WebSearchConfig& config) {
  TAVRELO_TRY(database::write_preference(kEnabledKey, switch_text(config.enabled)));
  TAVRELO_TRY(database::write_preference(kProviderKey, config.provider));
  if (config.api_key != database::kMaskedSecret)
    TAVRELO_TRY(database::write_preference(kApiKeyKey, config.api_key.value_or("")));
  TAVRELO_TRY(database::write_preference(kSearxngUrlKey, config.searxng_url.value_or("")));
  TAVRELO_TRY(database::write_preference(kMaxResultsKey, std::to_string(config.max_results)));
  TAVRELO_TRY(database::write_preference(kAutoSearchKey, switch_text(config.auto_search)));
  return {};
}

}  // namespace tavrelo::web_search
