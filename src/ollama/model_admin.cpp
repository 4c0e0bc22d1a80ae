#include "ollama/model_admin.h"

#include "database/seed_rows.h"
#include "ollama/engine_sources.h"
#include "ollama/models.h"
#include "ollama/preferences.h"
#include "ollama/transport.h"
#include "utils/http_status_text.h"

namespace tavrelo::ollama {

namespace {

// The seeded default's repository, under whichever hub prefix is configured.
constexpr std::string_view kOwnShorthandRepository =
    database::kDefaultSmartShorthandModel.substr(database::kDefaultSmartShorthandModel.find('/'));

bool is_blank(const std::optional<std::string>& text) {
  return !text || trim_blank(*text).empty();
}

}  // namespace

Status delete_model(const OllamaClient& client, const std::string& model) {
  CallOptions options;
  options.with_auth = false;
  TAVRELO_TRY(call_server(client, "DELETE", "/api/delete", Json{{"name", model}}, options));
  invalidate_models_cache();
  return {};
}

Status unload_model(const OllamaClient& client, const std::string& model) {
  http::Request request;
  request.method = "POST";
  request.url = client.base_url + "/api/generate";
  request.body = Json{{"model", model}, {"keep_alive", 0}}.dump();
  request.headers.push_back({"Content-Type", "application/json"});
  add_ollama_auth_header(request.headers);
  request.total_timeout = client.http ? client.http->total_timeout : kRequestTimeLimit;
  TAVRELO_ASSIGN_OR_RETURN(http::Response response, http::send(request));
  if (response.status < 200 || response.status > 299)
    return Error("Ollama unload error (status " + http::describe_status(response.status) +
                 "): " + response.body);
  return {};
}

std::string model_to_unload(const std::optional<std::string>& requested) {
  if (!is_blank(requested)) return *requested;
  auto preferred = read_optional_preference("smart_shorthand_model");
  if (!is_blank(preferred)) return std::move(*preferred);
  return engine_sources().model_hub_prefix + std::string(kOwnShorthandRepository);
}

}  // namespace tavrelo::ollama
