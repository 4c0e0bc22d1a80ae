#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/web_search/service_endpoints.h"
#include "services/web_search/web_search_result.h"
#include "utils/http_client.h"
#include "utils/json.h"
#include "utils/result.h"
#include "utils/threads/runtime.h"

namespace tavrelo::web_search {

// One attempt against one provider.
struct ProviderCall {
  std::string query;
  std::optional<std::string> api_key;
  std::optional<std::string> searxng_url;
  std::size_t count = 5;
  WebSearchEndpoints endpoints;
  std::chrono::milliseconds request_timeout{5'000};
  std::optional<runtime::AbortHandle> abort;
};

using SearchOutcome = Result<std::vector<WebSearchResult>>;

// The largest answer read from a provider.
inline constexpr std::size_t kMaxProviderBodyBytes = 4 * 1024 * 1024;

// Sends `request` under the call's time limit and abort handle, without following redirects and
// with the body capped; a transfer failure is "<failure_prefix><client's text>".
Result<http::Response> send_provider_request(http::Request request, const ProviderCall& call,
                                             std::string_view failure_prefix);

// "<prefix><status and reason>" for a status outside 200..299, none otherwise.
std::optional<Error> status_error(const http::Response& response, std::string_view prefix);

// The text when present and not blank.
std::optional<std::string> non_blank(const std::optional<std::string>& key);

// The member names of one JSON answer's result elements.
struct ResultMembers {
  std::string_view title;
  std::string_view url;
  std::string_view snippet;
  std::string_view published_date;
};

// Up to `count` elements of `array` (none when it is not an array) as results; an element
// without a title or address is skipped and still counts.
std::vector<WebSearchResult> read_json_results(const Json* array, std::size_t count,
                                               const ResultMembers& members);

}  // namespace tavrelo::web_search
