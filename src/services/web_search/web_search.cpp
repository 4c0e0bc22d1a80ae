#include "services/web_search/web_search.h"

#include <algorithm>
#include <cctype>

#include "services/web_search/duckduckgo_page.h"
#include "services/web_search/json_providers.h"
#include "services/web_search/web_search_config.h"
#include "utils/ascii.h"
#include "utils/threads/time_limit.h"
#include "utils/utf8.h"

namespace tavrelo::web_search {

namespace {

constexpr std::string_view kTimedOut = "Web search timed out after 6 seconds";

// Errors another attempt cannot mend.
bool is_final_error(std::string_view text) {
  return text.find("API key is missing") != std::string_view::npos ||
         (text.find("Invalid") != std::string_view::npos && text.find("endpoint") != std::string_view::npos);
}

}  // namespace

SearchOutcome search_with_provider(std::string_view provider, const ProviderCall& call) {
  const std::string name = ascii::lower(provider);
  if (name == "tavily") return search_tavily(call);
  if (name == "brave") return search_brave(call);
  if (name == "searxng") return search_searxng(call);
  return search_duckduckgo(call);
}

SearchOutcome execute_web_search(std::string_view query, std::optional<std::string> provider,
                                 std::optional<std::uint64_t> max_results, const WebSearchTimings& timings) {
  const std::string_view trimmed = utf8::trim_white_space(query);
  if (trimmed.empty()) return std::vector<WebSearchResult>{};
  const WebSearchConfig config = load_web_search_config();
  const std::string chosen = provider.value_or(config.provider);
  Clock& clock = timings.clock != nullptr ? *timings.clock : process_clock();

  ProviderCall call{
      .query = std::string(trimmed),
      .api_key = config.api_key,
      .searxng_url = config.searxng_url,
      .count = static_cast<std::size_t>(clamp_result_count(max_results.value_or(config.max_results))),
      .endpoints = load_web_search_endpoints(),
      .request_timeout = timings.request_timeout};

  std::optional<Error> last_error;
  for (int attempt = 0; attempt < kSearchAttempts; ++attempt) {
    if (attempt > 0) clock.sleep_for(timings.retry_pause * (1 << (attempt - 1)));
    auto outcome =
        run_within<SearchOutcome>(clock, timings.attempt_limit, [&](const runtime::AbortHandle& abort) {
          ProviderCall bounded = call;
          bounded.abort = abort;
          return search_with_provider(chosen, bounded);
        });
    if (!outcome) {
      last_error = Error(std::string(kTimedOut));
      continue;
    }
    if (*outcome) return std::move(*outcome);
    if (is_final_error(outcome->error_text())) return outcome->error();
    last_error = outcome->error();
  }
  return last_error.value_or(Error("Web search failed after retries"));
}

}  // namespace tavrelo::web_search
