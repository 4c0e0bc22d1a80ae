#pragma once

#include <string>
#include <string_view>

#include "ollama/client.h"
#include "utils/result.h"

namespace tavrelo::ollama {

// Asks for a JSON object of `name`, `keyword`, `description` and `group`; the reply is not checked.
extern const std::string_view kSnippetMetadataSystemPrompt;

// One generation of `content` under the metadata prompt with the text model; when it fails, one
// more with another installed model (see choose_fallback_model). The reply trimmed, or the error
// of the last attempt. Blocking.
Result<std::string> generate_snippet_metadata(const OllamaClient& client, const std::string& content);

}  // namespace tavrelo::ollama
