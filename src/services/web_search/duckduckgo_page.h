#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "services/web_search/provider_call.h"
#include "services/web_search/web_search_result.h"

namespace tavrelo::web_search {

// Up to `count` results of a DuckDuckGo HTML results page, in document order. The page is parsed
// without any network access; its markup never reaches a result.
std::vector<WebSearchResult> parse_duckduckgo_page(std::string_view html, std::size_t count);

// The target of a result link: the decoded "uddg" parameter of a redirect link, the link itself
// when it begins with "http", none otherwise.
std::optional<std::string> duckduckgo_target(std::string_view href);

// POST {base}/html/ with the form fields "q" and "b".
SearchOutcome search_duckduckgo(const ProviderCall& call);

}  // namespace tavrelo::web_search
