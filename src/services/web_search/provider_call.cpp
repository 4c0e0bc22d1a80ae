#include "services/web_search/provider_call.h"

#include "services/web_search/search_text.h"
#include "utils/http_status_text.h"
#include "utils/utf8.h"

namespace tavrelo::web_search {

namespace {

std::optional<std::string> text_member(const Json& object, std::string_view name) {
  const auto found = object.find(std::string(name));
  if (found == object.end() || !found->is_string()) return std::nullopt;
  return found->get<std::string>();
}

}  // namespace

Result<http::Response> send_provider_request(http::Request request, const ProviderCall& call,
                                             std::string_view failure_prefix) {
  request.connect_timeout = call.request_timeout;
  request.total_timeout = call.request_timeout;
  request.follow_redirects = false;
  request.max_body_bytes = kMaxProviderBodyBytes;
  request.abort = call.abort;
  auto response = http::send(request);
  if (!response) return Error(std::string(failure_prefix) + response.error_text());
  return response;
}

std::optional<Error> status_error(const http::Response& response, std::string_view prefix) {
  if (response.status >= 200 && response.status <= 299) return std::nullopt;
  return Error(std::string(prefix) + http::describe_status(response.status));
}

std::optional<std::string> non_blank(const std::optional<std::string>& key) {
  if (!key || utf8::trim_white_space(*key).empty()) return std::nullopt;
  return key;
}

std::vector<WebSearchResult> read_json_results(const Json* array, std::size_t count,
                                               const ResultMembers& members) {
  std::vector<WebSearchResult> results;
  if (array == nullptr || !array->is_array()) return results;
  for (std::size_t i = 0; i < array->size() && i < count; ++i) {
    const Json& element = (*array)[i];
    if (!element.is_object()) continue;
    const auto title = text_member(element, members.title);
    const auto url = text_member(element, members.url);
    if (!title || title->empty() || !url || url->empty()) continue;
    results.push_back({clean_search_text(*title), *url,
                       clean_search_text(text_member(element, members.snippet).value_or("")),
                       extract_domain(*url), text_member(element, members.published_date)});
  }
  return results;
}

}  // namespace tavrelo::web_search
