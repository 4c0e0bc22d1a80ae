#pragma once

#include <string>

#include "ollama/client.h"
#include "utils/result.h"

namespace tavrelo::ollama {

// POST /api/pull {"name": model} on a client with a 30 s connect limit and no total limit, reading
// the whole progress body; no bearer key. Blocking.
Status pull_model(const OllamaClient& client, const std::string& model);

}  // namespace tavrelo::ollama
