#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "utils/result.h"

namespace tavrelo::web_search {

// Where the providers are reached: each a setting (a preference) with an https default.
struct WebSearchEndpoints {
  std::string duckduckgo;       // base; the page is at "/html/"
  std::string tavily;           // base; the API is at "/search"
  std::string brave;            // base; the API is at "/res/v1/web/search"
  std::string default_searxng;  // used when the user configured no instance
};

inline constexpr std::string_view kDuckDuckGoEndpointKey = "web_search_duckduckgo_url";
inline constexpr std::string_view kTavilyEndpointKey = "web_search_tavily_url";
inline constexpr std::string_view kBraveEndpointKey = "web_search_brave_url";
inline constexpr std::string_view kDefaultSearxngKey = "web_search_default_searxng_url";

// The stored settings, each falling back to its default when missing or blank.
WebSearchEndpoints load_web_search_endpoints();

// `base` without its trailing "/" characters, followed by `path`.
std::string join_path(std::string_view base, std::string_view path);

// Why a key may not travel to `address`: keys go only over https, or to a loopback host (a
// service on this machine). None when the address may carry one.
std::optional<std::string> key_transport_refusal(std::string_view address);

// `address` (http or https) with the pairs form-encoded and appended to its query; fails with a
// description when it is not such an address.
Result<std::string> address_with_query(std::string_view address,
                                       const std::vector<std::pair<std::string, std::string>>& pairs);

}  // namespace tavrelo::web_search
