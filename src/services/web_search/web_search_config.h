#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>

#include "utils/json_record.h"
#include "utils/result.h"

namespace tavrelo::web_search {

// The web search settings, one preference row each. Defaults and bounds apply on reading only.
struct WebSearchConfig {
  bool enabled = false;
  std::string provider = "duckduckgo";
  std::optional<std::string> api_key;
  std::optional<std::string> searxng_url;
  std::uint64_t max_results = 5;
  bool auto_search = false;
};

inline constexpr std::uint64_t kMaxSearchResults = 10;

// 0 counts as 1, anything above kMaxSearchResults as kMaxSearchResults.
std::uint64_t clamp_result_count(std::uint64_t count);

// Reads every row at the moment of use; an unreadable row counts as missing.
WebSearchConfig load_web_search_config();

// Writes the six rows in order; the first failing write ends the save with its text and the rows
// written before it stay. A key equal to the pages' mask keeps the stored key.
Status save_web_search_config(const WebSearchConfig& config);

}  // namespace tavrelo::web_search

namespace tavrelo::json {
template <>
struct RecordTraits<web_search::WebSearchConfig> {
  static constexpr std::string_view name = "WebSearchConfig";
  static auto fields() {
    using web_search::WebSearchConfig;
    return std::make_tuple(json::field("enabled", &WebSearchConfig::enabled),
                           json::field("provider", &WebSearchConfig::provider),
                           json::field("api_key", &WebSearchConfig::api_key),
                           json::field("searxng_url", &WebSearchConfig::searxng_url),
                           json::field("max_results", &WebSearchConfig::max_results),
                           json::field("auto_search", &WebSearchConfig::auto_search));
  }
};
}  // namespace tavrelo::json
