#include "ollama/client.h"

#include <algorithm>
#include <cctype>
#include <mutex>

#include "ollama/preferences.h"
#include "ollama/security.h"
#include "utils/log.h"

namespace tavrelo::ollama {

namespace {

constexpr std::string_view kClientLogTarget = "tavrelo_lib::ollama::client";
constexpr std::chrono::seconds kPingTimeLimit{3};

struct ClientCache {
  std::mutex mutex;
  std::optional<OllamaClient> client;
};

ClientCache& client_cache() {
  static ClientCache cache;
  return cache;
}

std::string preference_or(std::string_view key, std::string_view fallback) {
  auto value = read_optional_preference(key);
  return value ? std::move(*value) : std::string(fallback);
}

std::optional<std::string> non_blank(std::optional<std::string> value) {
  if (!value || trim_blank(*value).empty()) return std::nullopt;
  return value;
}

}  // namespace

OllamaClient new_ollama_client(std::string base_url, std::string text_model, std::string embed_model) {
  if (!is_ollama_url_trusted(base_url)) {
    log::warn(kClientLogTarget, "SECURITY: Ollama base_url '" + redact_url_credentials(base_url) +
                                    "' is not a trusted local address. Snippet content may be sent to remote "
                                    "servers.");
  }
  auto settings = std::make_shared<HttpSettings>();
  settings->total_timeout = kRequestTimeLimit;
  return OllamaClient{std::move(base_url), std::move(text_model), std::move(embed_model), std::move(settings)};
}

OllamaClient get_ollama_client() {
  std::string base_url = preference_or("ollama_url", kDefaultOllamaUrl);
  std::string text_model = preference_or("text_model", "");
  std::string embed_model = preference_or("embed_model", "");

  auto& cache = client_cache();
  std::lock_guard lock(cache.mutex);
  if (cache.client && cache.client->base_url == base_url && cache.client->text_model == text_model &&
      cache.client->embed_model == embed_model)
    return *cache.client;
  cache.client = new_ollama_client(std::move(base_url), std::move(text_model), std::move(embed_model));
  return *cache.client;
}

std::vector<http::Header>& add_ollama_auth_header(std::vector<http::Header>& headers) {
  const auto key = read_optional_preference("ollama_api_key");
  if (!key) return headers;
  const auto trimmed = trim_blank(*key);
  if (!trimmed.empty()) headers.push_back({"Authorization", "Bearer " + std::string(trimmed)});
  return headers;
}

std::string resolve_keep_alive(const std::optional<std::string>& explicit_value) {
  auto chosen = non_blank(explicit_value);
  if (!chosen) chosen = non_blank(read_optional_preference("ai_keep_alive"));
  std::string value(chosen ? trim_blank(*chosen) : std::string_view("5m"));
  std::transform(value.begin(), value.end(), value.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (value == "immediate" || value == "0" || value == "0s" || value == "0m") return "0";
  if (value == "never" || value == "infinite" || value == "-1") return "-1";
  return value;
}

bool ping_ollama(const std::string& url) {
  http::Request request;
  request.url = url;
  request.connect_timeout = kPingTimeLimit;
  request.total_timeout = kPingTimeLimit;
  return http::send(request).ok();
}

}  // namespace tavrelo::ollama
