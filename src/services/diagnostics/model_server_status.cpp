#include "services/diagnostics/model_server_status.h"

#include "database/preference_store.h"
#include "ollama/client.h"
#include "ollama/security.h"

namespace tavrelo::diagnostics {

std::string model_server_status(const std::optional<std::string>& ollama_url,
                                const std::optional<std::string>& ollama_host) {
  const std::optional<std::string>& configured = ollama_url ? ollama_url : ollama_host;
  if (configured) return "Configured (" + ollama::redact_url_credentials(*configured) + ")";
  return "Default (" + std::string(ollama::kDefaultOllamaUrl) + ")";
}

std::string stored_model_server_status() {
  return model_server_status(database::preference_or_none("ollama_url"),
                             database::preference_or_none("ollama_host"));
}

}  // namespace tavrelo::diagnostics
