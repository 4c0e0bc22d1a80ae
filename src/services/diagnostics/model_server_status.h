#pragma once

#include <optional>
#include <string>

namespace tavrelo::diagnostics {

// "Configured (<address>)" for the address the model client is given (`ollama_url`, else the older
// `ollama_host`; an empty stored text counts as given), with any credentials in it masked; else
// "Default (<the client's default address>)".
std::string model_server_status(const std::optional<std::string>& ollama_url,
                                const std::optional<std::string>& ollama_host);

// The same from the stored preferences; a failed read counts as not stored.
std::string stored_model_server_status();

}  // namespace tavrelo::diagnostics
