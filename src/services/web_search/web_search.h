#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "services/web_search/provider_call.h"
#include "utils/clock.h"

namespace tavrelo::web_search {

// The limits of one search; tests shorten them or time them with a manual clock.
struct WebSearchTimings {
  Clock* clock = nullptr;  // the process clock when null
  Clock::Duration attempt_limit = std::chrono::seconds(6);
  Clock::Duration retry_pause = std::chrono::milliseconds(200);
  std::chrono::milliseconds request_timeout{5'000};
};

inline constexpr int kSearchAttempts = 2;

// One attempt against the provider named exactly (after lower-casing) "tavily", "brave" or
// "searxng"; any other name searches DuckDuckGo.
SearchOutcome search_with_provider(std::string_view provider, const ProviderCall& call);

// A search of the trimmed query with the configured provider and count unless given: up to two
// attempts, each bounded by the attempt limit, the second after the pause. A missing key or an
// invalid endpoint is not tried again. An empty query gives no results and reads nothing.
SearchOutcome execute_web_search(std::string_view query, std::optional<std::string> provider = std::nullopt,
                                 std::optional<std::uint64_t> max_results = std::nullopt,
                                 const WebSearchTimings& timings = {});

}  // namespace tavrelo::web_search
