#include "services/web_search/json_providers.h"

#include "utils/json_reader.h"

namespace tavrelo::web_search {

namespace {

// A provider's answer as JSON, or "Failed to parse <name> JSON: <reason>".
Result<Json> parse_answer(const http::Response& response, std::string_view name) {
  auto parsed = json::parse(response.body);
  if (!parsed) return Error("Failed to parse " + std::string(name) + " JSON: " + parsed.error_text());
  return parsed;
}

const Json* member_array(const Json& answer, std::string_view name) {
  if (!answer.is_object()) return nullptr;
  const auto found = answer.find(std::string(name));
  return found == answer.end() ? nullptr : &*found;
}

// Refuses, as an invalid endpoint (not retried), an address a key may not travel to.
std::optional<Error> keyed_endpoint_error(const std::string& address, std::string_view name) {
  if (auto refusal = key_transport_refusal(address))
    return Error("Invalid " + std::string(name) + " search endpoint URL: " + *refusal);
  return std::nullopt;
}

}  // namespace

SearchOutcome search_tavily(const ProviderCall& call) {
  const auto key = non_blank(call.api_key);
  if (!key) return Error("Tavily API key is missing. Please configure it in AI Settings.");
  const std::string address = join_path(call.endpoints.tavily, "/search");
  if (auto refused = keyed_endpoint_error(address, "Tavily")) return *refused;
  const Json body = {{"api_key", *call.api_key},
                     {"query", call.query},
                     {"max_results", call.count},
                     {"search_depth", "basic"},
                     {"include_answer", true}};
  http::Request request{.method = "POST",
                        .url = address,
                        .headers = {{"Content-Type", "application/json"}},
                        .body = body.dump()};
  TAVRELO_ASSIGN_OR_RETURN(auto response,
                           send_provider_request(std::move(request), call, "Tavily request failed: "));
  if (auto failed = status_error(response, "Tavily returned HTTP error ")) return *failed;
  TAVRELO_ASSIGN_OR_RETURN(Json answer, parse_answer(response, "Tavily"));
  return read_json_results(member_array(answer, "results"), call.count,
                           {"title", "url", "content", "published_date"});
}

SearchOutcome search_brave(const ProviderCall& call) {
  const auto key = non_blank(call.api_key);
  if (!key) return Error("Brave Search API key is missing. Please configure it in AI Settings.");
  const std::string base = join_path(call.endpoints.brave, "/res/v1/web/search");
  auto address = address_with_query(base, {{"q", call.query}, {"count", std::to_string(call.count)}});
  if (!address) return Error("Invalid Brave search endpoint URL: " + address.error_text());
  if (auto refused = keyed_endpoint_error(*address, "Brave")) return *refused;
  http::Request request{.url = *address, .headers = {{"X-Subscription-Token", *call.api_key}}};
  TAVRELO_ASSIGN_OR_RETURN(auto response,
                           send_provider_request(std::move(request), call, "Brave search request failed: "));
  if (auto failed = status_error(response, "Brave search returned HTTP error ")) return *failed;
  TAVRELO_ASSIGN_OR_RETURN(Json answer, parse_answer(response, "Brave"));
  const Json* results = answer.is_object() ? &answer : nullptr;
  if (results != nullptr) results = member_array(*results, "web");
  if (results != nullptr) results = member_array(*results, "results");
  return read_json_results(results, call.count, {"title", "url", "description", "page_age"});
}

SearchOutcome search_searxng(const ProviderCall& call) {
  const auto configured = non_blank(call.searxng_url);
  const std::string base = join_path(configured.value_or(call.endpoints.default_searxng), "/search");
  auto address = address_with_query(base, {{"q", call.query}, {"format", "json"}});
  if (!address) return Error("Invalid SearXNG endpoint URL: " + address.error_text());
  TAVRELO_ASSIGN_OR_RETURN(
      auto response, send_provider_request(http::Request{.url = *address}, call, "SearXNG request failed: "));
  if (auto failed = status_error(response, "SearXNG returned HTTP error ")) return *failed;
  TAVRELO_ASSIGN_OR_RETURN(Json answer, parse_answer(response, "SearXNG"));
  return read_json_results(member_array(answer, "results"), call.count,
                           {"title", "url", "content", "publishedDate"});
}

}  // namespace tavrelo::web_search
