#pragma once

#include <optional>
#include <string>

#include "ollama/client.h"
#include "utils/result.h"

// Removing models from the server's disk and from its memory.
namespace tavrelo::ollama {

// DELETE /api/delete {"name": model} (no bearer key); empties the installed-model cache on
// success. Failures: the HTTP client's text, or "Ollama API error (status 404 Not Found): <body>".
Status delete_model(const OllamaClient& client, const std::string& model);

// POST /api/generate {"model": model, "keep_alive": 0} with the bearer key: the server drops the
// model from memory. A status outside 200..299 gives "Ollama unload error (status …): <body>".
Status unload_model(const OllamaClient& client, const std::string& model);

// The model unload_ollama_model means: `requested` when not blank (untrimmed), else the
// `smart_shorthand_model` preference when not blank, else the program's own shorthand model.
std::string model_to_unload(const std::optional<std::string>& requested);

}  // namespace tavrelo::ollama
