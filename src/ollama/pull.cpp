#include "ollama/pull.h"

#include "ollama/transport.h"

namespace tavrelo::ollama {

Status pull_model(const OllamaClient& client, const std::string& model) {
  CallOptions options;
  options.with_auth = false;
  options.connect_timeout = std::chrono::seconds{30};
  options.total_timeout = std::chrono::milliseconds{0};
  TAVRELO_TRY(call_server(client, "POST", "/api/pull", Json{{"name", model}}, options));
  return {};
}

}  // namespace tavrelo::ollama
