#include "speech/text_model_choice.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "ollama/models.h"
#include "utils/ascii.h"
#include "utils/utf8.h"

namespace tavrelo::speech {

namespace {

constexpr std::array<std::string_view, 4> kEmbeddingMarks{"embed", "bge", "minilm", "nomic"};
constexpr std::array<std::string_view, 9> kChatFamilies{"qwen", "llama",   "gemma",   "mistral", "deepseek",
                                                        "phi",  "tavrelo", "command", "smol"};

template <std::size_t N>
bool contains_any(const std::string& lowered, const std::array<std::string_view, N>& marks) {
  return std::any_of(marks.begin(), marks.end(),
                     [&lowered](std::string_view mark) { return lowered.find(mark) != std::string::npos; });
}

}  // namespace

std::optional<std::string> choose_installed_text_model(const std::vector<std::string>& installed) {
  std::vector<std::string> text_models;
  for (const std::string& name : installed)
    if (!contains_any(ascii::lower(name), kEmbeddingMarks)) text_models.push_back(name);
  for (const std::string& name : text_models)
    if (contains_any(ascii::lower(name), kChatFamilies)) return name;
  if (text_models.empty()) return std::nullopt;
  return text_models.front();
}

std::optional<std::string> choose_refinement_model(const ollama::OllamaClient& client) {
  if (!utf8::trim_white_space(client.text_model).empty()) return client.text_model;
  return choose_installed_text_model(ollama::installed_model_names(client));
}

}  // namespace tavrelo::speech
