#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/shorthand_model.h"
#include "trigger/trigger_environment.h"
#include "utils/json.h"
#include "utils/result.h"

// Smart shorthand as typed: the sentence before the trigger is erased and typed again rewritten.
namespace tavrelo::engine {

inline constexpr std::string_view kShorthandPlaceholder = "…";

struct ShorthandGeneration {
  std::string model;
  std::string prompt;
  Json options;
  std::string keep_alive;
};

// What the typed rewrite does to the desktop and asks of the model server.
struct SmartShorthandServices {
  std::function<bool(std::string_view app)> is_terminal;
  std::function<void(std::size_t count)> erase_typed_chars;  // Backspaces (terminals)
  std::function<void(std::size_t count)> erase_by_selection;  // Shift+Left, then the next text replaces it
  std::function<void(std::string_view text)> inject_text;
  std::function<double()> memory_usage_percent;
  std::function<std::vector<std::string>()> installed_models;
  std::string text_model;
  std::function<Result<std::string>(const ShorthandGeneration& request)> generate;
  PreferenceReader read_preference;
  // Empty while the program has no windows to toast in.
  std::function<void(const Json& payload)> show_toast;
};

// Erases the sentence and trigger, then types the rewrite: the dictionary word for one known
// abbreviation, else the model's answer behind a "…" placeholder. Model failures, empty answers
// and memory pressure without a cloud model type the sentence back unchanged. Blocking.
void run_smart_shorthand_expansion(const trigger::ShorthandSentence& sentence, std::string_view app,
                                   const SmartShorthandServices& services);

}  // namespace tavrelo::engine
