#include "services/web_search/web_search_result.h"

namespace tavrelo::web_search {

Json to_json(const WebSearchResult& result) {
  Json object = {
      {"title", result.title}, {"url", result.url}, {"snippet", result.snippet}, {"domain", result.domain}};
  if (result.published_date) object["published_date"] = *result.published_date;
  return object;
}

Json to_json(const std::vector<WebSearchResult>& results) {
  Json array = Json::array();
  for (const auto& result : results) array.push_back(to_json(result));
  return array;
}

}  // namespace tavrelo::web_search
