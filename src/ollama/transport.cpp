#include "ollama/transport.h"

#include "utils/http_status_text.h"

namespace tavrelo::ollama {

namespace {
constexpr std::string_view kStatusErrorPrefix = "Ollama API error";
}  // namespace

bool is_status_error(const Error& error) {
  return error.message.starts_with(kStatusErrorPrefix);
}

Result<std::string> call_server(const OllamaClient& client, std::string_view method, std::string_view path,
                                const Json& body, const CallOptions& options) {
  http::Request request;
  request.method = std::string(method);
  request.url = client.base_url + std::string(path);
  if (!body.is_null()) {
    request.body = body.dump();
    request.headers.push_back({"Content-Type", "application/json"});
  }
  if (options.with_auth) add_ollama_auth_header(request.headers);
  request.total_timeout =
      options.total_timeout.value_or(client.http ? client.http->total_timeout : std::chrono::milliseconds{0});
  if (options.connect_timeout) request.connect_timeout = *options.connect_timeout;
  if (options.inactivity_timeout) request.inactivity_timeout = *options.inactivity_timeout;
  request.on_chunk = options.on_chunk;
  request.abort = options.abort;

  TAVRELO_ASSIGN_OR_RETURN(http::Response response, http::send(request));
  if (response.status < 200 || response.status > 299) {
    if (options.on_chunk)
      return Error(std::string(kStatusErrorPrefix) + ": " + http::describe_status(response.status));
    return Error(std::string(kStatusErrorPrefix) + " (status " + http::describe_status(response.status) +
                 "): " + response.body);
  }
  return std::move(response.body);
}

}  // namespace tavrelo::ollama
