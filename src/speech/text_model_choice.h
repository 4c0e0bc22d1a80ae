#pragma once

#include <optional>
#include <string>
#include <vector>

#include "ollama/client.h"

// The local text model that refines, translates, answers and learns for the speech features.
namespace tavrelo::speech {

// The client's configured text model when it is not blank; else, of the installed models (the
// 30-second list, none when listing fails) without embedding models, the first of a known chat
// family, else the first; none when nothing remains.
std::optional<std::string> choose_refinement_model(const ollama::OllamaClient& client);

// The choice among installed model names alone.
std::optional<std::string> choose_installed_text_model(const std::vector<std::string>& installed);

}  // namespace tavrelo::speech
