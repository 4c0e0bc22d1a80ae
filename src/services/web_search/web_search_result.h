#pragma once

#include <optional>
#include <string>
#include <vector>

#include "utils/json.h"

namespace tavrelo::web_search {

// One hit of a web search, its title and excerpt already plain text.
struct WebSearchResult {
  std::string title;
  std::string url;  // as the provider gave it
  std::string snippet;
  std::string domain;
  std::optional<std::string> published_date;  // the provider's own date text

  bool operator==(const WebSearchResult&) const = default;
};

// {title, url, snippet, domain[, published_date]}: the date only when known.
Json to_json(const WebSearchResult& result);
Json to_json(const std::vector<WebSearchResult>& results);

}  // namespace tavrelo::web_search
